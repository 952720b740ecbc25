#pragma once
// The six pages inside the skin's page frame and which one is current.
#include "shell/activity_state.h"
#include "shell/page.h"

#include <QPoint>
#include <map>
#include <memory>

namespace nb {

class CPageHost {
public:
    void Add(int page, std::unique_ptr<CPage> p);
    // Moves every page to the frame's top-left corner, sizes unchanged.
    void PlaceAt(QPoint topLeft);

    CPage* Get(int page) const;
    HWND HandleOf(int page) const;
    int current() const { return current_; }
    void SetCurrent(int page) { current_ = page; }

    // Hides, disables and runs the own hide step of the current page.
    void HideCurrent();
    // Prepares, shows, enables and focuses `page`; it becomes current.
    void Show(int page);

private:
    std::map<int, std::unique_ptr<CPage>> pages_;
    int current_ = kPageHome;
};

} // namespace nb
