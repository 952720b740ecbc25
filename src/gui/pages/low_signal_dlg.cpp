/*
 * Builds a small warning with two ways on, and the result of the dialog tells the caller which was
 * chosen. A skin, if given, is applied before the size is fixed.
 */
#include "gui/pages/low_signal_dlg.h"

#include "gui/skin/window_skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace nb {

CLowSignalDlg::CLowSignalDlg(const QString& skinFile, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CLowSignalDlg"));
    setWindowTitle(QStringLiteral("LUMO NB-3150"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* text = new QLabel(tr("您所在区域信号低于您在拨号设置里的值，确定继续吗？"), this);
    text->setObjectName(QStringLiteral("text"));
    text->setWordWrap(true);
    text->setMinimumWidth(350);

    // Quitting is the default, so Enter does not dial on a poor signal.
    auto* quit = new QPushButton(tr("退出"), this);
    quit->setObjectName(QStringLiteral("quit"));
    quit->setDefault(true);
    auto* go = new QPushButton(tr("继续"), this);
    go->setObjectName(QStringLiteral("continue"));
    // Without this the button, being in a dialog, would become the default whenever it had focus,
    // and Enter would continue.
    go->setAutoDefault(false);
    // Escape or the window's close button ends with QDialog's 0, which is neither kQuit (2) nor
    // kContinue (1), so a caller should go on only for kContinue.
    connect(quit, &QPushButton::clicked, this, [this] { done(kQuit); });
    connect(go, &QPushButton::clicked, this, [this] { done(kContinue); });

    auto* message = new QHBoxLayout;
    message->setSpacing(12);
    message->addWidget(icon, 0, Qt::AlignTop);
    message->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(go);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addLayout(message);
    layout->addLayout(buttons);
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
    // Comes last, because the size hint must count the finished layout and the skin.
    setFixedSize(sizeHint());
}

} // namespace nb
