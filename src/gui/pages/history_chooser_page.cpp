/*
 * Offers six kinds of history as buttons and tells the main window which one was picked. A single
 * table supplies each button's label, object name and list number, and a click posts that number
 * as UM_SHOW_HISTORY. The page itself loads no history.
 */
#include "gui/pages/history_chooser_page.h"

#include "core/messages.h"
#include "gui/skin/window_skin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace nb {
namespace {

struct ChooserButton {
    const char* label;
    const char* id;
    // Sent as the message's WPARAM, so it must agree with what the receiver of UM_SHOW_HISTORY
    // expects.
    WPARAM list;
};

// The macro only marks the labels for translation. Its context has to match the class whose tr()
// looks them up in the constructor.
const std::array<ChooserButton, 6> kButtons = {{
    {QT_TRANSLATE_NOOP("CHistoryChooserPage", "发送短信"), "1018", 1},
    {QT_TRANSLATE_NOOP("CHistoryChooserPage", "接收短信"), "1019", 2},
    {QT_TRANSLATE_NOOP("CHistoryChooserPage", "拨打电话"), "1020", 3},
    {QT_TRANSLATE_NOOP("CHistoryChooserPage", "已接电话"), "1021", 4},
    {QT_TRANSLATE_NOOP("CHistoryChooserPage", "未接电话"), "1022", 5},
    {QT_TRANSLATE_NOOP("CHistoryChooserPage", "上网记录"), "1023", 6},
}};

} // namespace

CHistoryChooserPage::CHistoryChooserPage(const QString& skinFile, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("153"));

    auto* caption = new QLabel(tr("历史记录"), this);
    caption->setObjectName(QStringLiteral("caption"));
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    // Scales the inherited font: 10 points become 13.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.3);
    caption->setFont(captionFont);

    auto* group = new QGroupBox(this);
    auto* hint = new QLabel(tr("选择要查看的历史类型"), group);
    hint->setObjectName(QStringLiteral("hint"));
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const ChooserButton& entry = kButtons[i];
        auto* button = new QPushButton(tr(entry.label), group);
        button->setObjectName(QString::fromLatin1(entry.id));
        button->setMinimumHeight(28);
        const WPARAM list = entry.list;
        connect(button, &QPushButton::clicked, this,
                [this, list] { PostMessage(mainWindow_, UM_SHOW_HISTORY, list, 0); });
        // Two to a row: index 3 goes to row 1, column 1.
        grid->addWidget(button, static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(hint);
    groupLayout->addLayout(grid);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(group);
    layout->addStretch();
    if (!skinFile.isEmpty())
        ui::ApplyWindowSkin(this, skinFile);
}

} // namespace nb
