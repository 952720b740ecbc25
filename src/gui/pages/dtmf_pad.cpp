/*
 * Lays out a telephone keypad from a table and passes each click to one handler, and tells which
 * typed characters match a pad key.
 */
#include "gui/pages/dtmf_pad.h"

#include "gui/pages/page_controls.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <array>

namespace nb {
namespace {

struct PadKey {
    char key;
    const char* id;
};

// In display order, three to a row: '0' has index 10, so it lands in row 10 / 3 = 3, column 10 % 3
// = 1. Reordering entries moves the keys.
constexpr std::array<PadKey, 12> kPad = {{
    {'1', "1018"}, {'2', "1019"}, {'3', "1020"},
    {'4', "1021"}, {'5', "1022"}, {'6', "1023"},
    {'7', "1024"}, {'8', "1025"}, {'9', "1026"},
    {'*', "1028"}, {'0', "1027"}, {'#', "1029"},
}};

} // namespace

CDtmfPad::CDtmfPad(KeyHandler onKey, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pad"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    for (std::size_t i = 0; i < kPad.size(); ++i) {
        const char key = kPad[i].key;
        auto* button = MakeButton(QString(QLatin1Char(key)), kPad[i].id, ButtonRole::Key, this);
        button->setFocusPolicy(Qt::NoFocus);  // the keyboard stays where it was
        button->setMinimumHeight(30);
        // Each button holds its own copy of the handler and its key.
        connect(button, &QPushButton::clicked, this, [onKey, key] { onKey(key); });
        grid->addWidget(button, static_cast<int>(i / 3), static_cast<int>(i % 3));
    }
}

char CDtmfPad::KeyOf(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() != 1) return 0;
    // A character outside Latin-1 becomes 0 here, which fails the test below.
    const char c = text.at(0).toLatin1();
    return (c >= '0' && c <= '9') || c == '*' || c == '#' ? c : 0;
}

} // namespace nb
