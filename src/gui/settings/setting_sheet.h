#pragma once
// The settings sheet "设置": ring tones, skin and the low-signal values on
// three pages. OK leaves the chosen values for the caller to compare and
// store; Apply takes changed values over at once through the take-over
// handler, which has them stored.
#include "gui/settings/setting_dial_page.h"
#include "gui/settings/setting_ring_page.h"
#include "gui/settings/setting_skin_page.h"
#include "gui/settings/setting_usage_page.h"

#include <QCoreApplication>
#include <QDialog>
#include <functional>

class QPushButton;
class QTabWidget;

namespace nb {

class CSetting_sheet final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CSetting_sheet)

public:
    // Called on Apply with the settings as they are to be from now on.
    using TakeOver = std::function<void(const SheetValues&)>;

    // `programDir` holds the sound and skin folders; `skinFile` is the
    // secondary skin file (empty: the plain look).
    CSetting_sheet(const SheetValues& current, SoundOut& sound, const QString& programDir,
                   const QString& skinFile = {}, QWidget* parent = nullptr);

    void SetTakeOver(TakeOver takeOver) { takeOver_ = std::move(takeOver); }
    // What the pages hold now.
    SheetValues Values() const;

    void Apply();
    void accept() override;

    CSetting_Ring_page& ringPage() const { return *ring_; }
    CSetting_Skin_page& skinPage() const { return *skin_; }
    CSetting_Dial_page& dialPage() const { return *dial_; }
    CSetting_Usage_page& usagePage() const { return *usage_; }
    QTabWidget& tabs() const { return *tabs_; }
    QPushButton& applyButton() const { return *apply_; }

private:
    CSettingPage* Page(int index) const;
    void OnTabChanged(int index);

    SheetValues taken_;  // the settings as last taken over
    CSetting_Ring_page* ring_;
    CSetting_Skin_page* skin_;
    CSetting_Dial_page* dial_;
    CSetting_Usage_page* usage_;
    QTabWidget* tabs_;
    QPushButton* apply_;
    int shown_ = 0;
    TakeOver takeOver_;
};

} // namespace nb
