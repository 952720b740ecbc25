/*
 * Turns usage records and the carrier's figures into a table of totals and a chart of daily
 * megabytes. Show keeps both inputs, and summarise derives one summary from them, from which table
 * and chart are redrawn. A figure set by the user goes to the store's worker, which writes it,
 * reads all figures back and posts them to the window for another summarise. The cycle number kept
 * in each table row links the selection to the cycles of the summary.
 */
#include "gui/lists/usage_summary_view.h"

#include "core/dialup/usage_note_table.h"
#include "core/store/store_error.h"
#include "core/store/store_worker.h"
#include "gui/shell/way_back.h"
#include "core/platform/debug.h"
#include "core/platform/module_loader.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace nb {
namespace {

// The rows for today and this week carry -1, which chosenCycle treats as the current cycle.
constexpr int kCycleRole = Qt::UserRole;  // index into the cycles: 0 current, 1.. previous

QString q(const std::string& s) { return QString::fromStdString(s); }

// `to` is the first moment after the period, so one step back lands in its last day: a period that
// ends as the 15th begins shows the 14th.
QString lastDayText(const UsagePeriod& p) {
    return q(DateText(DateOf(p.to - 1)));
}

double megabytes(std::int64_t bytes) { return static_cast<double>(bytes) / kBytesPerMB; }

// An empty module path selects the chart module beside the program. If the symbol cannot be found,
// the reason is logged and null returned, and the view works without a chart.
std::unique_ptr<UsageChart> MakeChart(const std::string& module, const UsageChartTexts& texts, QWidget* parent) {
    std::string error;
    auto* make = reinterpret_cast<MakeUsageChart*>(
        ModuleSymbol(module.empty() ? ModuleBesideProgram(kChartModuleFile) : module, kMakeUsageChartSymbol, error));
    if (!make) {
        DebugOut("usage chart: " + error);
        return nullptr;
    }
    return std::unique_ptr<UsageChart>(make(texts, parent));
}

} // namespace

// Members are built in the order of the header, so setup_ is already filled when chart_ reads the
// module path from it.
CUsageSummaryView::CUsageSummaryView(std::string directory, UsageViewSetup setup, QWidget* parent)
    : QWidget(parent),
      directory_(std::move(directory)),
      setup_(std::move(setup)),
      totals_(new QTreeWidget(this)),
      carrier_(new QDoubleSpinBox(this)),
      chart_(MakeChart(setup_.chartModule, {tr("本计费周期每日流量 (MB)"), tr("发送"), tr("接收")}, this)),
      back_(WayBackTo(this)) {
    setObjectName(QStringLiteral("usageSummary"));
    totals_->setObjectName(QStringLiteral("usageTotals"));
    totals_->setAccessibleName(tr("流量统计"));
    totals_->setRootIsDecorated(false);
    totals_->setUniformRowHeights(true);
    totals_->setHeaderLabels({tr("时段"), tr("数据量"), tr("连接时间"), tr("运营商数字")});
    totals_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    totals_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    totals_->setMinimumHeight(120);

    carrier_->setObjectName(QStringLiteral("carrierFigure"));
    carrier_->setAccessibleName(tr("运营商数字(MB)"));
    // Starting at 0 keeps the spin box from giving a negative value, which SetCarrierFigure takes
    // as removal; the clear button passes -1 for that.
    carrier_->setRange(0, kMaxDataLimitMB);
    carrier_->setDecimals(2);
    carrier_->setSuffix(QStringLiteral(" MB"));
    auto* correct = new QPushButton(tr("按运营商数字更正"), this);
    correct->setObjectName(QStringLiteral("carrierCorrect"));
    // Otherwise Enter could press this button when the view sits in a dialog.
    correct->setAutoDefault(false);
    auto* clear = new QPushButton(tr("清除更正"), this);
    clear->setObjectName(QStringLiteral("carrierClear"));
    clear->setAutoDefault(false);
    connect(correct, &QPushButton::clicked, this, [this] { SetCarrierFigure(carrier_->value()); });
    connect(clear, &QPushButton::clicked, this, [this] { SetCarrierFigure(-1); });
    auto* carrierRow = new QHBoxLayout;
    carrierRow->addWidget(new QLabel(tr("运营商数字(MB)"), this));
    carrierRow->addWidget(carrier_);
    carrierRow->addWidget(correct);
    carrierRow->addWidget(clear);
    carrierRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(totals_);
    layout->addLayout(carrierRow);
    // The chart takes the spare height; without one, a stretch does, and the rows stay at the top.
    if (chart_) layout->addWidget(chart_->Widget(), 1);
    else layout->addStretch(1);
}

void CUsageSummaryView::Show(const std::vector<NetTimeRow>& rows, const std::vector<CarrierFigure>& figures) {
    rows_ = UsageIntervals(rows);
    figures_ = figures;
    summarise();
}

// Works from the kept rows and figures and a fresh reading of the clock, so each call also moves
// today and the cycles on.
void CUsageSummaryView::summarise() {
    const std::time_t now = setup_.clock ? setup_.clock() : std::time(nullptr);
    summary_ = SummariseUsage(rows_, LocalCivilTime(now), setup_.cycleStartDay, figures_);
    showTotals();
    showChart();
}

void CUsageSummaryView::showTotals() {
    // Read before clear() deletes the items. With no current item, 0 stands for the current cycle.
    const int chosen = totals_->currentItem() ? totals_->currentItem()->data(0, kCycleRole).toInt() : 0;
    totals_->clear();
    const auto add = [this](const QString& period, const UsageAmount& a, const QString& carrier, int cycle) {
        // Made with the tree as its parent, the item is appended at the end and owned by the tree.
        auto* item = new QTreeWidgetItem(totals_);
        item->setText(0, period);
        item->setText(1, q(MegabytesText(a.Bytes())));
        item->setToolTip(1, tr("发送 %1，接收 %2").arg(q(MegabytesText(a.sent)), q(MegabytesText(a.received))));
        item->setText(2, q(DurationText(a.seconds)));
        item->setText(3, carrier);
        item->setData(0, kCycleRole, cycle);
        return item;
    };
    // Shows the bytes counted with the carrier's figure, while the data column keeps the recorded
    // amount; empty for a cycle without a figure.
    const auto carrierText = [](const CycleUsage& c) {
        if (!c.carrier) return QString();
        return q(MegabytesText(c.countedBytes)) + tr("（按运营商数字更正）");
    };
    add(tr("今天"), summary_.today, {}, -1);
    add(tr("本周"), summary_.week, {}, -1);
    const CycleUsage& current = summary_.cycle;
    QTreeWidgetItem* select = add(
        tr("本计费周期（%1 至 %2）").arg(q(DateText(current.period.First())), lastDayText(current.period)),
        current.recorded, carrierText(current), 0);
    for (std::size_t i = 0; i < summary_.previous.size(); ++i) {
        const CycleUsage& c = summary_.previous[i];
        auto* item = add(tr("%1 至 %2").arg(q(DateText(c.period.First())), lastDayText(c.period)), c.recorded,
                         carrierText(c), static_cast<int>(i) + 1);
        // With 2 chosen, the row of previous[1] is selected again. If no previous cycle matches,
        // as with -1, the selection falls to the current cycle.
        if (static_cast<int>(i) + 1 == chosen) select = item;
    }
    totals_->setCurrentItem(select);
}

void CUsageSummaryView::showChart() {
    if (!chart_) return;
    std::vector<UsageChartDay> days;
    for (std::size_t i = 0; i < summary_.days.size(); ++i) {
        // The first day is labelled too: a cycle from the 12th shows 12, 15, 20, 25 and so on.
        const DayUsage& d = summary_.days[i];
        // A label every five days: a label for each day does not fit under its bar.
        const QString label = i == 0 || d.date.day % 5 == 0 ? QString::number(d.date.day) : QString();
        days.push_back({label, megabytes(d.amount.sent), megabytes(d.amount.received)});
    }
    chart_->Show(days);
    applyColours();
}

void CUsageSummaryView::applyColours() {
    if (chart_) chart_->SetTextColour(chart_->Widget()->palette().color(QPalette::WindowText));
}

void CUsageSummaryView::showEvent(QShowEvent* event) {
    // The skin's colours are known once the window is polished.
    applyColours();
    QWidget::showEvent(event);
}

// Row value 1 means previous[0]; values outside the previous cycles give the current one. The
// reference points into summary_, so it must not be kept across a summarise.
const CycleUsage& CUsageSummaryView::chosenCycle() const {
    const int i = totals_->currentItem() ? totals_->currentItem()->data(0, kCycleRole).toInt() : 0;
    if (i >= 1 && i <= static_cast<int>(summary_.previous.size())) return summary_.previous[i - 1];
    return summary_.cycle;
}

void CUsageSummaryView::SetCarrierFigure(double mb) {
    // Copied as a date, because summary_ may be replaced before the job has run.
    const CivilDate cycle = chosenCycle().period.First();
    const std::time_t now = setup_.clock ? setup_.clock() : std::time(nullptr);
    // Adding 0.5 before the cast rounds to the nearest byte: 1234.6 becomes 1235 instead of 1234.
    const std::optional<CarrierFigure> figure =
        mb < 0 ? std::nullopt
               : std::optional(
                     CarrierFigure{cycle, static_cast<std::int64_t>(mb * kBytesPerMB + 0.5), LocalCivilTime(now)});
    // A count, not a flag, because several figures may be on their way at once; each posted answer
    // takes one off.
    ++storing_;
    // The job works on copies of the directory, cycle and figure. The members are touched just in
    // the function that it posts back.
    StoreWorker().Run([back = back_, directory = directory_, cycle, figure, this] {
        CUsageNoteTable notes(directory);
        const Result<bool> stored = figure ? notes.PutCarrierFigure(*figure) : notes.RemoveCarrierFigure(cycle);
        // If the write failed, its failure becomes the result and the figures are not read.
        Result<std::vector<CarrierFigure>> now =
            stored ? notes.CarrierFigures() : Result<std::vector<CarrierFigure>>(stored.failure());
        back->Post([this, now = std::move(now)]() mutable {
            --storing_;
            // A figure the store refused, or cannot read back, leaves the ones shown.
            if (StoreCode(now, 1) == 1) figures_ = std::move(now.value());
            summarise();
        });
    });
}

} // namespace nb
