/*
 * Keeps the pages by number, creates each on first request and switches between them. Get does the
 * creating, while Made only looks. A caller changes pages with HideCurrent and then Show, as Show
 * does not hide the old page.
 */
#include "gui/pages/page_host.h"

#include <QWidget>
#include <algorithm>

namespace nb {

// Const because Get is; pages_ is mutable for this. A new page starts hidden and disabled until
// Show.
void CPageHost::Add(int page, std::unique_ptr<CPage> p) const {
    if (!p) return;
    p->Widget()->move(origin_);
    p->Widget()->hide();
    p->Widget()->setEnabled(false);
    pages_[page] = std::move(p);
}

void CPageHost::PlaceAt(QPoint topLeft) {
    origin_ = topLeft;
    for (auto& [number, page] : pages_) page->Widget()->move(topLeft);
}

CPage* CPageHost::Get(int page) const {
    auto it = pages_.find(page);
    if (it != pages_.end()) return it->second.get();
    if (!maker_ || std::find(kPages.begin(), kPages.end(), page) == kPages.end()) return nullptr;
    Add(page, maker_(page));
    // Looked up again, since the maker may return null and Add then stores nothing.
    it = pages_.find(page);
    return it == pages_.end() ? nullptr : it->second.get();
}

CPage* CPageHost::Made(int page) const {
    const auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : it->second.get();
}

HWND CPageHost::HandleOf(int page) const {
    CPage* p = Get(page);
    return p ? p->Handle() : kNoWindow;
}

void CPageHost::HideCurrent() {
    CPage* p = Get(current_);
    if (!p) return;
    p->Widget()->hide();
    p->Widget()->setEnabled(false);
    p->OnHidden();
}

void CPageHost::Show(int page) {
    CPage* p = Get(page);
    if (p) {
        // Prepared before it becomes visible, and enabled before setFocus, as a disabled widget
        // cannot take focus.
        p->Prepare();
        p->Widget()->show();
        p->Widget()->raise();
        p->Widget()->setEnabled(true);
        p->Widget()->setFocus();
    }
    current_ = page;
}

} // namespace nb
