#pragma once
// The sheet's "拨号" page: the lowest signal at which dialling goes ahead
// without asking, and how many recent readings are averaged for it.
#include "gui/settings/setting_page.h"

#include <QCoreApplication>

class QLineEdit;

namespace nb {

class CSetting_Dial_page final : public CSettingPage {
    Q_DECLARE_TR_FUNCTIONS(CSetting_Dial_page)

public:
    static constexpr int kMinSignalHighest = 31;
    static constexpr int kCheckCountHighest = 10;

    CSetting_Dial_page(const SheetValues& values, QWidget* parent = nullptr);

    bool ReadBack() override;
    void Store(SheetValues& values) const override;

    int minSignal() const { return minSignal_; }
    int checkCount() const { return checkCount_; }

private:
    // The field's integer within [low, high] into `value`, or false after
    // telling the user and focusing the field.
    bool ReadField(QLineEdit* edit, int low, int high, int& value);

    int minSignal_;
    int checkCount_;
    QLineEdit* minEdit_;
    QLineEdit* countEdit_;
};

} // namespace nb
