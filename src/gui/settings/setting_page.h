#pragma once
// One page of the settings sheet: it edits its share of the sheet's values
// and tells the sheet when the user changed something.
#include "gui/shell/hub_windows.h"

#include <QWidget>
#include <functional>

namespace nb {

class CSettingPage : public QWidget {
public:
    using ModifiedHandler = std::function<void()>;

    explicit CSettingPage(QWidget* parent = nullptr) : QWidget(parent) {}

    void SetModifiedHandler(ModifiedHandler handler) { modified_ = std::move(handler); }
    // Each time the page comes to the front; the first time it fills itself.
    void Activate() {
        if (!filled_) Fill();
        filled_ = true;
    }
    // Before the page is left, and on OK and Apply. False (the user has
    // been told why and the focus is on the field) keeps the sheet here.
    virtual bool ReadBack() { return true; }
    // The page goes to the back.
    virtual void Leave() {}
    // The page's values into `values`.
    virtual void Store(SheetValues& values) const = 0;

protected:
    virtual void Fill() {}
    void MarkModified() {
        if (modified_) modified_();
    }

private:
    ModifiedHandler modified_;
    bool filled_ = false;
};

} // namespace nb
