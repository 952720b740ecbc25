#pragma once
// The twelve keys of a telephone, as the dial page and the incoming-call
// page show them; each press goes to the page's handler.
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace nb {

class CDtmfPad final : public QWidget {
public:
    using KeyHandler = std::function<void(char key)>;
    CDtmfPad(KeyHandler onKey, QWidget* parent);

    // The pad key a key typed on the keyboard stands for; 0 for any other.
    static char KeyOf(const QKeyEvent& event);
};

} // namespace nb
