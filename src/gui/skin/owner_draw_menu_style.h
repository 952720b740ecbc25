#pragma once
// Gives the owner-drawn menu's items the sizes the menu measures for them,
// and leaves only a one pixel frame around them. A menu taller than the
// screen scrolls in one column instead of breaking into several.
#include <QProxyStyle>

namespace nb::ui {

class OwnerDrawMenuStyle : public QProxyStyle {
public:
    // One style serves every menu; it lives as long as the application.
    static OwnerDrawMenuStyle* Instance();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

} // namespace nb::ui
