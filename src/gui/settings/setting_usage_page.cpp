/*
 * Lets the user edit the five fields of values.usage in three number boxes and two check boxes.
 * The constructor fills the widgets from the values it is given, and Store reads the widgets back
 * into the same fields. In between, the widgets hold the only copy of the edits, and each change
 * calls MarkModified.
 */
#include "gui/settings/setting_usage_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nb {
namespace {

QSpinBox* numberBox(const char* id, int low, int high, int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(id));
    box->setRange(low, high);
    // Must follow setRange: a new QSpinBox ends at 99, so a value of 500 set earlier would be cut
    // to 99. A saved value outside the range is clamped too: a start day of 0 shows as 1.
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QCheckBox* choice(const char* id, const QString& text, bool on, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(id));
    box->setChecked(on);
    return box;
}

} // namespace

CSetting_Usage_page::CSetting_Usage_page(const SheetValues& values, QWidget* parent) : CSettingPage(parent) {
    setObjectName(QStringLiteral("usage"));
    const UsagePlan& plan = values.usage;
    startDay_ = numberBox("cycleStartDay", 1, kMaxCycleStartDay, plan.cycleStartDay, this);
    dataLimit_ = numberBox("dataLimit", 0, kMaxDataLimitMB, plan.dataLimitMB, this);
    dataLimit_->setSuffix(QStringLiteral(" MB"));
    timeLimit_ = numberBox("timeLimit", 0, kMaxTimeLimitHours, plan.timeLimitHours, this);
    // A spin box shows this text in place of its minimum, here 0, so 0 reads as "no limit" while
    // value() still returns 0. The start day begins at 1 and has no such case.
    for (QSpinBox* box : {dataLimit_, timeLimit_}) box->setSpecialValueText(tr("不限"));
    disconnect_ = choice("disconnectAtLimit", tr("套餐用完时断开连接"), plan.disconnectAtLimit, this);
    reconnect_ = choice("reconnect", tr("连接意外断开后自动重新拨号"), plan.reconnect, this);
    // Connected only after the boxes have their first values, so that filling the page does not
    // mark it modified.
    for (QSpinBox* box : {startDay_, dataLimit_, timeLimit_})
        connect(box, &QSpinBox::valueChanged, this, [this] { MarkModified(); });
    for (QCheckBox* box : {disconnect_, reconnect_})
        connect(box, &QCheckBox::toggled, this, [this] { MarkModified(); });

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->addRow(tr("计费周期开始日"), startDay_);
    form->addRow(tr("每个周期的流量套餐"), dataLimit_);
    form->addRow(tr("每个周期的上网时间(小时)"), timeLimit_);
    // The label exists only because addRow was given a text for that box; a box added to this loop
    // needs such a row first, or labelForField returns null.
    for (QSpinBox* box : {startDay_, dataLimit_, timeLimit_})
        box->setAccessibleName(static_cast<QLabel*>(form->labelForField(box))->text());
    auto* hint = new QLabel(tr("用到套餐的 80% 和 100% 时各提醒一次；短于开始日的月份从月末开始。"), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: palette(mid);"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    layout->addLayout(form);
    layout->addWidget(disconnect_);
    layout->addWidget(reconnect_);
    layout->addWidget(hint);
    layout->addStretch(1);
}

// Writes all five fields, changed or not, and leaves the rest of values alone. disconnectAtLimit
// is stored as ticked even when both limits are 0.
void CSetting_Usage_page::Store(SheetValues& values) const {
    values.usage.cycleStartDay = startDay_->value();
    values.usage.dataLimitMB = dataLimit_->value();
    values.usage.timeLimitHours = timeLimit_->value();
    values.usage.disconnectAtLimit = disconnect_->isChecked();
    values.usage.reconnect = reconnect_->isChecked();
}

} // namespace nb
