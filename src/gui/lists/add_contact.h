#pragma once
// "添加到电话簿" from a history row, a conversation or an incoming call: the
// contact dialog filled with the number, and the entry stored on the store's
// worker once the user accepts it.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace nb {

// `added` runs on the window's thread once the entry is stored, while
// `parent` lives. An entry the store refuses is told in the store's words
// and comes back in its form, so that nothing typed is lost.
void AddNumberToContacts(QWidget* parent, const std::string& number, const QString& skinFile = {},
                         std::function<void()> added = {});

} // namespace nb
