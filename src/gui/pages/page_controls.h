#pragma once
// Controls the pages build alike: labelled read-only fields, buttons with
// the look of their role, all named by their dialog ids.
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace nb {

enum class ButtonRole { Plain, Go, Stop, Key };

QPushButton* MakeButton(const QString& text, const char* id, ButtonRole role, QWidget* parent);
QLineEdit* MakeField(const char* id, const QString& accessibleName, bool readOnly, QWidget* parent);

// 1..maxChars of digits, '*', '#' and, where `plus` allows it, '+'.
bool IsNumberText(const QString& number, int maxChars, bool plus);

} // namespace nb
