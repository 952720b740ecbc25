#pragma once
// "添加到电话簿" from a history row, a conversation or an incoming call: the
// contact dialog filled with the number, and the entry stored once the user
// accepts it.
#include <QString>
#include <string>

class QWidget;

namespace nb {

// True when an entry was added; a refused add has been told.
bool AddNumberToContacts(QWidget* parent, const std::string& number, const QString& skinFile = {});

} // namespace nb
