#pragma once
// The daily usage chart lives in a module of its own: the charting library
// is mapped only once a usage list is first opened.
#include <QString>
#include <vector>

class QColor;
class QWidget;

namespace nb {

// One day of the cycle: its label under the bar (empty where none is shown)
// and the megabytes sent and received.
struct UsageChartDay {
    QString label;
    double sent = 0;
    double received = 0;
};

// The chart's texts, in the program's language.
struct UsageChartTexts {
    QString title;
    QString sent;
    QString received;
};

class UsageChart {
public:
    virtual ~UsageChart() = default;
    // Owned by the parent it was made with.
    virtual QWidget* Widget() = 0;
    // One bar a day, sent and received stacked.
    virtual void Show(const std::vector<UsageChartDay>& days) = 0;
    virtual void SetTextColour(const QColor& text) = 0;
};

inline constexpr const char* kChartModuleFile = "nb3150-chart.so";
inline constexpr const char* kMakeUsageChartSymbol = "nb_make_usage_chart";
using MakeUsageChart = UsageChart*(const UsageChartTexts& texts, QWidget* parent);

} // namespace nb
