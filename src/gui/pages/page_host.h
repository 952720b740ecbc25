#pragma once
// The six pages inside the skin's page frame and which one is current.
#include "core/hub/activity_state.h"
#include "core/hub/page.h"

#include <QPoint>
#include <array>
#include <functional>
#include <map>
#include <memory>

namespace nb {

// A page is made when it is first asked for, not at start.
class CPageHost {
public:
    static constexpr std::array kPages = {kPageSmsSend, kPageSmsRead, kPageCall,
                                          kPageIncomingCall, kPageDialup, kPageHistoryChooser};
    using Maker = std::function<std::unique_ptr<CPage>(int page)>;
    void MakeWith(Maker maker) { maker_ = std::move(maker); }
    // Moves every page, and each page made later, to the frame's top-left
    // corner, sizes unchanged.
    void PlaceAt(QPoint topLeft);

    // Makes the page first if it has not been made yet.
    CPage* Get(int page) const;
    // The page if it has been made; none otherwise.
    CPage* Made(int page) const;
    HWND HandleOf(int page) const;
    int current() const { return current_; }
    void SetCurrent(int page) { current_ = page; }

    // Hides, disables and runs the own hide step of the current page.
    void HideCurrent();
    // Prepares, shows, enables and focuses `page`; it becomes current.
    void Show(int page);

private:
    void Add(int page, std::unique_ptr<CPage> p) const;

    Maker maker_;
    QPoint origin_;
    mutable std::map<int, std::unique_ptr<CPage>> pages_;
    int current_ = kPageHome;
};

} // namespace nb
