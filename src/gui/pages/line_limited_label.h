#pragma once
// A label of a fixed number of lines: a longer text is broken at the
// label's width, ends in "…" on the last line, and is shown whole in the
// tooltip, so what stands below it keeps its place.
#include <QLabel>

namespace nb {

class CLineLimitedLabel final : public QLabel {
public:
    CLineLimitedLabel(int lines, QWidget* parent);

    void SetFullText(const QString& text);
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Fit();

    int lines_;
    QString full_;
};

} // namespace nb
