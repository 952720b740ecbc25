#pragma once
// Above the usage records: the totals of today, this week, this billing
// cycle and the cycles before it, the carrier's figure the user may set for
// a cycle, and a chart of the current cycle's days, sent and received
// stacked. The carrier's figure is stored on the store's worker.
#include "core/dialup/usage_totals.h"
#include "gui/lists/usage_chart.h"

#include <QCoreApplication>
#include <QWidget>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

class QDoubleSpinBox;
class QTreeWidget;

namespace nb {

class WayBack;

struct UsageViewSetup {
    int cycleStartDay = 1;
    std::function<std::time_t()> clock;  // empty: the wall clock
    std::string chartModule;             // empty: the program's own
};

class CUsageSummaryView final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(CUsageSummaryView)

public:
    // Empty until the first Show.
    CUsageSummaryView(std::string directory, UsageViewSetup setup, QWidget* parent);

    // The totals of `rows` (the usage records as read) with the carrier's
    // `figures` as read beside them.
    void Show(const std::vector<NetTimeRow>& rows, const std::vector<CarrierFigure>& figures);

    // The carrier's figure for the cycle chosen in the table (the current
    // one when none is), as of now; a negative figure removes it. The
    // totals show it once the store has it.
    void SetCarrierFigure(double megabytes);
    // A figure is still on its way to the store.
    bool Storing() const { return storing_ > 0; }

    QTreeWidget& totals() const { return *totals_; }
    const UsageSummary& summary() const { return summary_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyColours();
    void summarise();
    void showTotals();
    void showChart();
    const CycleUsage& chosenCycle() const;

    std::string directory_;
    UsageViewSetup setup_;
    std::vector<UsageInterval> rows_;
    std::vector<CarrierFigure> figures_;
    UsageSummary summary_;
    QTreeWidget* totals_;
    QDoubleSpinBox* carrier_;
    std::unique_ptr<UsageChart> chart_;  // none when the chart module cannot be loaded
    int storing_ = 0;
    std::shared_ptr<WayBack> back_;
};

} // namespace nb
