/*
 * Measures a call as the clock's time since Start and writes it to the field at each timer tick.
 */
#include "gui/pages/call_duration.h"

#include "core/dialup/traffic_tick.h"

#include <QLineEdit>

namespace nb {

// The field is also the parent, so it deletes this object with itself.
CCallDuration::CCallDuration(QLineEdit* field)
    : QObject(field), field_(field), clock_([] { return std::time(nullptr); }) {
    connect(&timer_, &QTimer::timeout, this, &CCallDuration::Refresh);
}

void CCallDuration::Start(int intervalMs) {
    start_ = clock_();
    started_ = true;
    timer_.start(intervalMs);
}

void CCallDuration::Refresh() {
    if (started_) field_->setText(QString::fromStdString(ConnectedTimeText(clock_() - start_)));
}

// Stop leaves started_ set, so this keeps growing with the clock until Clear.
std::optional<std::int64_t> CCallDuration::Elapsed() const {
    if (!started_) return std::nullopt;
    return static_cast<std::int64_t>(clock_() - start_);
}

void CCallDuration::Clear() {
    timer_.stop();
    started_ = false;
    field_->clear();
}

} // namespace nb
