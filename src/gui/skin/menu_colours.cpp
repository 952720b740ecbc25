#include "gui/skin/menu_colours.h"

#include "gui/shell/regular_file_qt.h"
#include "gui/skin/skin_tip.h"

#include <QRegularExpression>
#include <utility>

namespace nb::ui {
namespace {

struct MenuColourState {
    MenuColours colours;
    QString pendingSkin;  // read when a menu first asks, not at start
};

MenuColourState& state() {
    static MenuColourState s;
    return s;
}

// The declarations of the first rule for `selector`, empty when there is none.
QString ruleOf(const QString& sheet, const QString& selector) {
    const QRegularExpression rule(QStringLiteral("(?:^|[}\\s])") + QRegularExpression::escape(selector) +
                                  QStringLiteral("\\s*\\{([^}]*)\\}"));
    const QRegularExpressionMatch m = rule.match(sheet);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A colour value of a property in a rule's declarations.
void take(const QString& declarations, const QString& property, QColor& into) {
    const QRegularExpression value(QStringLiteral("(?:^|[;\\s])") + QRegularExpression::escape(property) +
                                   QStringLiteral("\\s*:\\s*(?:\\d+px\\s+solid\\s+)?(#[0-9a-fA-F]{3,8})"));
    const QRegularExpressionMatch m = value.match(declarations);
    if (!m.hasMatch()) return;
    const QColor colour(m.captured(1));
    if (colour.isValid()) into = colour;
}

QColor between(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

MenuColours MenuColoursFromStyleSheet(const QString& sheet) {
    MenuColours c;
    const QString window = ruleOf(sheet, QStringLiteral("QWidget"));
    if (window.isEmpty()) return c;
    take(window, QStringLiteral("background"), c.background);
    take(window, QStringLiteral("color"), c.text);
    const QString lists = ruleOf(sheet, QStringLiteral("QAbstractItemView"));
    take(lists, QStringLiteral("selection-background-color"), c.selectionFill);
    take(lists, QStringLiteral("selection-color"), c.selectedText);
    take(ruleOf(sheet, QStringLiteral("QPlainTextEdit:focus")), QStringLiteral("border-color"), c.selectionFrame);
    take(ruleOf(sheet, QStringLiteral("QGroupBox")), QStringLiteral("border"), c.frame);
    c.disabledText = between(c.text, c.background);
    c.separatorLight = c.background.lightness() < 128 ? c.background.lighter(130) : QColor(Qt::white);
    return c;
}

const MenuColours& CurrentMenuColours() {
    MenuColourState& s = state();
    if (s.pendingSkin.isEmpty()) return s.colours;
    const QString file = std::exchange(s.pendingSkin, QString());
    // A style sheet is a few kilobytes; a FIFO or device in its place is not read.
    constexpr qint64 kMaxSheetBytes = 1 << 20;
    if (const std::optional<QByteArray> bytes = ReadRegularFileBytes(file, kMaxSheetBytes))
        s.colours = MenuColoursFromStyleSheet(DecodeSkinText(*bytes));
    return s.colours;
}

void SetMenuColours(const MenuColours& colours) {
    state().pendingSkin.clear();
    state().colours = colours;
}

void UseMenuColoursOfSkin(const QString& secondarySkinFile) {
    CurrentMenuColours();  // an earlier skin still waiting stays if this one cannot be read
    state().pendingSkin = secondarySkinFile;
}

} // namespace nb::ui
