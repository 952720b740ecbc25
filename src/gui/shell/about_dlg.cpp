#include "gui/shell/about_dlg.h"

#include "gui/skin/art.h"
#include "gui/skin/window_skin.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nb {

CAboutDlg::CAboutDlg(const QString& skinFile, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(tr("关于LUMO NB-3150"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon128"));
    icon->setPixmap(ui::AppIcon().pixmap(48, 48));
    icon->setFixedSize(48, 48);

    auto* version = new QLabel(QString::fromLatin1(kVersionLine), this);
    version->setObjectName(QStringLiteral("version"));
    auto* notice = new QLabel(tr("CDMA2000 1x 数据卡管理程序\n版权所有 (C) LUMO 通信"), this);
    notice->setObjectName(QStringLiteral("notice"));

    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    // Enter presses the default button.
    ok->setDefault(true);
    // Ends a modal run with QDialog::Accepted; Esc takes QDialog's own reject() instead.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* lines = new QVBoxLayout;
    lines->addWidget(version);
    lines->addWidget(notice);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    // The stretch of 1 gives spare width to the texts, while the icon keeps its 48 pixels.
    top->addLayout(lines, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Holds the dialog at its layout's size hint, so it grows with longer translated texts and the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (!skinFile.isEmpty())
        ui::ApplyWindowSkin(this, skinFile);
}

} // namespace nb
