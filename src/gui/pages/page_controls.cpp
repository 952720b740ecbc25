/*
 * Small builders that give the pages' buttons and fields a common look and behaviour, and a check
 * for dialable text. The id passed in becomes the Qt object name, by which a control can be found
 * or styled.
 */
#include "gui/pages/page_controls.h"

#include <QLineEdit>
#include <QPushButton>

namespace nb {
namespace {

// Colours that read on the light and the dark skin alike.
QString roleStyle(ButtonRole role) {
    switch (role) {
    case ButtonRole::Go:
        return QStringLiteral(
            "QPushButton { background: #2f9e5a; border: 1px solid #23824a; color: #ffffff; font-weight: bold; }"
            "QPushButton:hover { background: #37b066; border-color: #23824a; }"
            "QPushButton:pressed { background: #23824a; }");
    case ButtonRole::Stop:
        return QStringLiteral(
            "QPushButton { background: #d64541; border: 1px solid #b23632; color: #ffffff; font-weight: bold; }"
            "QPushButton:hover { background: #e0524e; border-color: #b23632; }"
            "QPushButton:pressed { background: #b23632; }");
    case ButtonRole::Key:
        return QStringLiteral("QPushButton { font-size: 19px; font-weight: bold; padding: 0; }");
    case ButtonRole::Plain:
        // Falls out to the empty style sheet, so a plain button keeps the look it inherits.
        break;
    }
    return {};
}

} // namespace

QPushButton* MakeButton(const QString& text, const char* id, ButtonRole role, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(id));
    // Keeps Enter in a dialog from pressing whichever of these buttons has focus.
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    button->setStyleSheet(roleStyle(role));
    return button;
}

QLineEdit* MakeField(const char* id, const QString& accessibleName, bool readOnly, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(id));
    field->setAccessibleName(accessibleName);
    field->setReadOnly(readOnly);
    // Tab passes over a read-only field, but a click still lets its text be selected and copied.
    if (readOnly) field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

// Empty text fails as well. With maxChars 3, "*1#" passes and "1234" does not; "+86" passes only
// when plus is true.
bool IsNumberText(const QString& number, int maxChars, bool plus) {
    if (number.isEmpty() || number.size() > maxChars) return false;
    for (QChar c : number) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*') ||
                             c == QLatin1Char('#') || (plus && c == QLatin1Char('+'));
        if (!allowed) return false;
    }
    return true;
}

} // namespace nb
