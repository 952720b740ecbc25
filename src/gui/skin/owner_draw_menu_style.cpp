/*
 * Answers QMenu's layout questions for COwnerDrawMenu widgets and hands the rest to the proxied
 * style. The item sizes it returns become the action geometry that the menu later paints into, so
 * they come from the menu's own text measurement.
 */
#include "gui/skin/owner_draw_menu_style.h"

#include "gui/skin/owner_draw_menu.h"

#include <QApplication>
#include <QStyleOptionMenuItem>

namespace nb::ui {

// Made on the first call, which must come after the QApplication exists: qApp becomes the parent
// and deletes the style.
OwnerDrawMenuStyle* OwnerDrawMenuStyle::Instance() {
    static OwnerDrawMenuStyle* style = [] {
        auto* s = new OwnerDrawMenuStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

QSize OwnerDrawMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                           const QWidget* widget) const {
    const auto* menu = qobject_cast<const COwnerDrawMenu*>(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Both casts give null for a foreign widget or option, so those keep their usual size.
    if (type != CT_MenuItem || !menu || !item) return QProxyStyle::sizeFromContents(type, option, size, widget);
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    return MeasureMenuItem(separator, menu->TextHeight(), menu->TextExtent(item->text),
                           COwnerDrawMenu::kCheckMarkSize);
}

int OwnerDrawMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (qobject_cast<const COwnerDrawMenu*>(widget)) {
        switch (metric) {
        // Panel width and margin add up to a 3 pixel inset, which DrawScrollers reads back through
        // these metrics.
        case PM_MenuPanelWidth: return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin: return 2;
        case PM_MenuDesktopFrameWidth: return 0;
        default: break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int OwnerDrawMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const {
    if (hint == SH_Menu_Scrollable && qobject_cast<const COwnerDrawMenu*>(widget)) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace nb::ui
