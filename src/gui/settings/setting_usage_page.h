#pragma once
// The sheet's "流量" page: where the billing cycle starts, the data and
// time allowances of a cycle, whether to hang up when one is used up, and
// whether to dial again after a drop.
#include "gui/settings/setting_page.h"

#include <QCoreApplication>

class QCheckBox;
class QSpinBox;

namespace nb {

class CSetting_Usage_page final : public CSettingPage {
    Q_DECLARE_TR_FUNCTIONS(CSetting_Usage_page)

public:
    explicit CSetting_Usage_page(const SheetValues& values, QWidget* parent = nullptr);

    void Store(SheetValues& values) const override;

private:
    QSpinBox* startDay_;
    QSpinBox* dataLimit_;
    QSpinBox* timeLimit_;
    QCheckBox* disconnect_;
    QCheckBox* reconnect_;
};

} // namespace nb
