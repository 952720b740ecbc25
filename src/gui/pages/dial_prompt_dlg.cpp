/*
 * Displays a dial's progress in a small window-modal dialog driven from outside. Open starts a
 * run, UM_PROMPT_TEXT events replace the line, and End closes it; running_ ties the last step to
 * the first.
 */
#include "gui/pages/dial_prompt_dlg.h"

#include "core/messages.h"
#include "gui/skin/art.h"
#include "gui/skin/message_box.h"
#include "gui/skin/window_skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <string>
#include <utility>

namespace nb {

CDialPromptDlg::CDialPromptDlg(const QString& skinFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("231"));
    setWindowTitle(tr("拨号提示"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("232"));
    icon->setPixmap(ui::ResourceIcon(232).pixmap(40, 40));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setWordWrap(true);
    text_->setMinimumWidth(260);
    text_->setAccessibleName(tr("拨号提示"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(14);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(text_, 1);
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
    setFixedSize(320, 96);
}

LRESULT CDialPromptDlg::HandleMessage(UINT, WPARAM, LPARAM) { return 0; }

// Returns 1 when the text was taken, and 0 when the message number or the payload type does not
// fit.
LRESULT CDialPromptDlg::HandleEvent(UINT msg, const std::any& event) {
    const auto* prompt = std::any_cast<PromptText>(&event);
    if (msg != UM_PROMPT_TEXT || !prompt) return 0;
    text_->setText(QString::fromStdString(prompt->text));
    return 1;
}

QString CDialPromptDlg::Text() const { return text_->text(); }

void CDialPromptDlg::Open() {
    text_->clear();
    running_ = true;
    // Arranged before open(), as it takes effect when the dialog is shown.
    ui::BringToFrontWhenShown(*this);
    open();
}

void CDialPromptDlg::End() {
    // The flag is cleared before closing, so an End without an Open, or a second End, does
    // nothing.
    if (!std::exchange(running_, false)) return;
    // done() closes the dialog directly; reject() is overridden to do nothing.
    done(1);
}

} // namespace nb
