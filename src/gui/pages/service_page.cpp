/*
 * Builds what the service pages have in common: a frame of fixed size with a caption on top, a
 * status label and a column layout that derived pages fill. The constructor adds only the caption
 * to that column. The status label is left out, so each page must place statusLine() itself.
 * Activity goes to the main window as UM_ACTIVITY events.
 */
#include "gui/pages/service_page.h"

#include "core/messages.h"
#include "gui/skin/skin_view.h"
#include "gui/skin/window_skin.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nb {
namespace {

// The skin decides the size only when the parent is a SkinView whose "back3_s" rectangle is not
// empty. A null parent fails the cast and, like any other widget, gives the plain 340 by 280.
QSize pageArea(QWidget* parent) {
    if (auto* skin = qobject_cast<ui::SkinView*>(parent)) {
        const QRect frame = skin->ObjectRect(QStringLiteral("back3_s"));
        if (!frame.isEmpty()) return frame.size();
    }
    return {CServicePage::kPlainWidth, CServicePage::kPlainHeight};
}

} // namespace

CServicePage::CServicePage(const char* dialogId, const QString& caption, HWND mainWindow,
                           const QString& skinFile, QWidget* parent)
    : QFrame(parent), mainWindow_(mainWindow) {
    setObjectName(QString::fromLatin1(dialogId));
    setAccessibleName(caption);
    setFixedSize(pageArea(parent));

    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("caption"));
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("1005"));
    status_->setAccessibleName(tr("状态"));
    status_->setWordWrap(true);
    status_->setMinimumHeight(20);
    status_->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: bold;"));

    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(12, 8, 12, 10);
    body_->setSpacing(6);
    body_->addWidget(title);
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
}

QString CServicePage::status() const { return status_->text(); }

void CServicePage::SetStatus(const QString& text) { status_->setText(text); }

void CServicePage::ReportActivity(ActivityKind kind, ActivityPhase phase) const {
    PostEvent(mainWindow_, UM_ACTIVITY, ActivityEvent{kind, phase});
}

} // namespace nb
