#pragma once
// A window that keeps every message it receives, for checking what a piece
// posted to the main window.
#include "event_numbers.h"
#include "gui/shell/qt_dispatcher.h"

#include <QCoreApplication>
#include <QTest>
#include <vector>

namespace nb::test {

struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::any event{};  // what a message with a value carried
    bool operator==(const Received& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};

class RecordingWindow final : public MessageTarget {
public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        received.push_back({msg, wParam, lParam});
        return 0;
    }
    LRESULT HandleEvent(UINT msg, const std::any& event) override
    {
        const EventNumbers n = NumbersOf(event);
        received.push_back({msg, n.wParam, n.lParam, event});
        return 0;
    }
    HWND handle() const { return registration_.handle(); }

    // Runs the event loop until `count` messages have arrived (or a generous
    // limit passes); true when they did.
    bool WaitFor(std::size_t count)
    {
        return QTest::qWaitFor([&] { return received.size() >= count; }, 10000);
    }
    // Lets queued work run, for checking that nothing arrives.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(20);
        }
    }

    std::vector<Received> received;

private:
    QtWindowRegistration registration_{*this};
};

} // namespace nb::test
