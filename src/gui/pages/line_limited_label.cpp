#include "gui/pages/line_limited_label.h"

#include <QEvent>
#include <QTextLayout>

namespace nb {

CLineLimitedLabel::CLineLimitedLabel(int lines, QWidget* parent) : QLabel(parent), lines_(lines) {
    setTextFormat(Qt::PlainText);
    // Its width is what the layout gives, never what the whole text would ask.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void CLineLimitedLabel::SetFullText(const QString& text) {
    full_ = text;
    Fit();
}

void CLineLimitedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void CLineLimitedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Fit();
}

void CLineLimitedLabel::Fit() {
    const int width = contentsRect().width();
    // The label breaks the lines itself.
    const QString flowing = QString(full_).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList shown;
    bool cut = false;
    if (width > 0) {
        QTextLayout layout(flowing, font());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (shown.size() + 1 == lines_) {
                // The last line holds the rest, cut at the width.
                const QString rest = flowing.mid(line.textStart());
                const QString fitted = fontMetrics().elidedText(rest, Qt::ElideRight, width);
                cut = fitted != rest;
                shown << fitted;
                break;
            }
            shown << flowing.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    setText(width > 0 ? shown.join(QLatin1Char('\n')) : full_);
    setToolTip(cut ? full_ : QString());
    // Room for every line even while fewer are shown, so nothing below moves.
    const QMargins m = contentsMargins();
    const QString probe = QStringList(lines_, QStringLiteral("M")).join(QLatin1Char('\n'));
    setMinimumHeight(fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, probe).height() +
                     m.top() + m.bottom() + 2 * margin());
}

} // namespace nb
