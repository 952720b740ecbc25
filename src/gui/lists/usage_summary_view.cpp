#include "gui/lists/usage_summary_view.h"

#include "core/dialup/usage_note_table.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace nb {
namespace {

constexpr int kCycleRole = Qt::UserRole;  // index into the cycles: 0 current, 1.. previous

QString q(const std::string& s) { return QString::fromStdString(s); }

QString lastDayText(const UsagePeriod& p) {
    return q(DateText(DateOf(p.to - 1)));
}

double megabytes(std::int64_t bytes) { return static_cast<double>(bytes) / kBytesPerMB; }

} // namespace

CUsageSummaryView::CUsageSummaryView(std::string directory, UsageViewSetup setup, QWidget* parent)
    : QWidget(parent),
      directory_(std::move(directory)),
      setup_(std::move(setup)),
      totals_(new QTreeWidget(this)),
      carrier_(new QDoubleSpinBox(this)),
      chart_(new QChartView(this)),
      series_(new QStackedBarSeries) {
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
    carrier_->setRange(0, kMaxDataLimitMB);
    carrier_->setDecimals(2);
    carrier_->setSuffix(QStringLiteral(" MB"));
    auto* correct = new QPushButton(tr("按运营商数字更正"), this);
    correct->setObjectName(QStringLiteral("carrierCorrect"));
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

    auto* chart = new QChart;
    chart->addSeries(series_);
    chart->setTitle(tr("本计费周期每日流量 (MB)"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    // The window's own background and text colours, light skin or dark.
    chart->setBackgroundVisible(false);
    chart_->setChart(chart);
    chart_->setObjectName(QStringLiteral("usageChart"));
    chart_->setAccessibleName(chart->title());
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumHeight(220);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(totals_);
    layout->addLayout(carrierRow);
    layout->addWidget(chart_, 1);
}

void CUsageSummaryView::Show(const std::vector<NetTimeRow>& rows, bool storeReadable) {
    rows_ = UsageIntervals(rows);
    figures_.clear();
    // A store that cannot be read has said so; its figures stay empty.
    if (storeReadable) CUsageNoteTable(directory_).LoadCarrierFigures(figures_);
    summarise();
}

void CUsageSummaryView::summarise() {
    const std::time_t now = setup_.clock ? setup_.clock() : std::time(nullptr);
    summary_ = SummariseUsage(rows_, LocalCivilTime(now), setup_.cycleStartDay, figures_);
    showTotals();
    showChart();
}

void CUsageSummaryView::showTotals() {
    const int chosen = totals_->currentItem() ? totals_->currentItem()->data(0, kCycleRole).toInt() : 0;
    totals_->clear();
    const auto add = [this](const QString& period, const UsageAmount& a, const QString& carrier, int cycle) {
        auto* item = new QTreeWidgetItem(totals_);
        item->setText(0, period);
        item->setText(1, q(MegabytesText(a.Bytes())));
        item->setToolTip(1, tr("发送 %1，接收 %2").arg(q(MegabytesText(a.sent)), q(MegabytesText(a.received))));
        item->setText(2, q(DurationText(a.seconds)));
        item->setText(3, carrier);
        item->setData(0, kCycleRole, cycle);
        return item;
    };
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
        if (static_cast<int>(i) + 1 == chosen) select = item;
    }
    totals_->setCurrentItem(select);
}

void CUsageSummaryView::showChart() {
    QChart* chart = chart_->chart();
    series_->clear();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* sent = new QBarSet(tr("发送"));
    auto* received = new QBarSet(tr("接收"));
    QStringList days;
    double top = 0;
    for (const DayUsage& d : summary_.days) {
        *sent << megabytes(d.amount.sent);
        *received << megabytes(d.amount.received);
        days << QString::number(d.date.day);
        top = std::max(top, megabytes(d.amount.Bytes()));
    }
    series_->append(sent);
    series_->append(received);
    // A label every five days: a label for each day does not fit under its bar.
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(-0.5, static_cast<double>(summary_.days.size()) - 0.5);
    for (std::size_t i = 0; i < summary_.days.size(); ++i) {
        const int day = summary_.days[i].date.day;
        if (i == 0 || day % 5 == 0) x->append(days[static_cast<int>(i)], static_cast<double>(i));
    }
    auto* y = new QValueAxis;
    y->setRange(0, top > 0 ? top * 1.1 : 1.0);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.2f"));
    // Figures only: a CJK face's tall lines would not fit between the ticks.
    QFont figures(QStringLiteral("DejaVu Sans"));
    figures.setPixelSize(11);
    x->setLabelsFont(figures);
    y->setLabelsFont(figures);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series_->attachAxis(x);
    series_->attachAxis(y);
    applyColours();
}

void CUsageSummaryView::applyColours() {
    QChart* chart = chart_->chart();
    const QColor text = chart_->palette().color(QPalette::WindowText);
    QColor grid = text;
    grid.setAlpha(50);
    chart->setTitleBrush(text);
    chart->legend()->setLabelColor(text);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(text);
        axis->setLinePenColor(grid);
        axis->setGridLineColor(grid);
    }
}

void CUsageSummaryView::showEvent(QShowEvent* event) {
    // The skin's colours are known once the window is polished.
    applyColours();
    QWidget::showEvent(event);
}

const CycleUsage& CUsageSummaryView::chosenCycle() const {
    const int i = totals_->currentItem() ? totals_->currentItem()->data(0, kCycleRole).toInt() : 0;
    if (i >= 1 && i <= static_cast<int>(summary_.previous.size())) return summary_.previous[i - 1];
    return summary_.cycle;
}

void CUsageSummaryView::SetCarrierFigure(double mb) {
    const CivilDate cycle = chosenCycle().period.First();
    CUsageNoteTable notes(directory_);
    const std::time_t now = setup_.clock ? setup_.clock() : std::time(nullptr);
    const int stored = mb < 0 ? notes.RemoveCarrierFigure(cycle)
                              : notes.PutCarrierFigure({cycle, static_cast<std::int64_t>(mb * kBytesPerMB + 0.5),
                                                        LocalCivilTime(now)});
    if (stored == 1) notes.LoadCarrierFigures(figures_);
    summarise();
}

} // namespace nb
