// The chart module: the charting library is mapped only once it is loaded.
#include "gui/lists/usage_chart.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace nb {
namespace {

// Keeps one chart and one stacked series for the widget's life, while Show replaces the bar sets
// and both axes on every call. Show ends in SetTextColour because new axes start with default
// colours; text_ remembers the last colour for that purpose.
class QtUsageChart final : public UsageChart {
public:
    // The view belongs to its parent, setChart hands the chart to the view, and addSeries hands
    // the series to the chart, so no destructor is needed. Axes appear with the first Show.
    QtUsageChart(const UsageChartTexts& texts, QWidget* parent)
        : texts_(texts), view_(new QChartView(parent)), series_(new QStackedBarSeries) {
        auto* chart = new QChart;
        chart->addSeries(series_);
        chart->setTitle(texts_.title);
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->setMargins(QMargins(4, 4, 4, 4));
        chart->setBackgroundRoundness(0);
        // The window's own background and text colours, light skin or dark.
        chart->setBackgroundVisible(false);
        view_->setChart(chart);
        view_->setObjectName(QStringLiteral("usageChart"));
        view_->setAccessibleName(texts_.title);
        view_->setRenderHint(QPainter::Antialiasing);
        view_->setMinimumHeight(220);
    }

    QWidget* Widget() override { return view_; }

    void Show(const std::vector<UsageChartDay>& days) override {
        QChart* chart = view_->chart();
        series_->clear();
        // removeAxis gives ownership back to the caller, so each old axis has to be deleted here.
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
        auto* sent = new QBarSet(texts_.sent);
        auto* received = new QBarSet(texts_.received);
        auto* x = new QCategoryAxis;
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Bars are centred on whole numbers; three days give -0.5 to 2.5, which leaves room for
        // the full first and last bars.
        x->setRange(-0.5, static_cast<double>(days.size()) - 0.5);
        double top = 0;
        for (std::size_t i = 0; i < days.size(); ++i) {
            *sent << days[i].sent;
            *received << days[i].received;
            // The bars are stacked, so the height that counts is the sum: 3 sent and 4 received
            // need 7.
            top = std::max(top, days[i].sent + days[i].received);
            if (!days[i].label.isEmpty()) x->append(days[i].label, static_cast<double>(i));
        }
        series_->append(sent);
        series_->append(received);
        auto* y = new QValueAxis;
        // A tenth of headroom: a top of 10 gives 0 to 11 before rounding. With no traffic, 0 to 1
        // keeps the axis from collapsing.
        y->setRange(0, top > 0 ? top * 1.1 : 1.0);
        y->applyNiceNumbers();
        y->setLabelFormat(QStringLiteral("%.2f"));
        // Figures only: a CJK face's tall lines would not fit between the ticks.
        QFont figures(QStringLiteral("DejaVu Sans"));
        figures.setPixelSize(11);
        x->setLabelsFont(figures);
        y->setLabelsFont(figures);
        // An axis must belong to the chart before the series can be attached to it.
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series_->attachAxis(x);
        series_->attachAxis(y);
        SetTextColour(text_);
    }

    void SetTextColour(const QColor& text) override {
        text_ = text;
        QChart* chart = view_->chart();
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

private:
    UsageChartTexts texts_;
    QColor text_ = Qt::black;
    QChartView* view_;           // owned by its parent
    QStackedBarSeries* series_;  // owned by the chart
};

} // namespace
} // namespace nb

extern "C" __attribute__((visibility("default"))) nb::UsageChart* nb_make_usage_chart(const nb::UsageChartTexts& texts,
                                                                                    QWidget* parent) {
    return new nb::QtUsageChart(texts, parent);
}
