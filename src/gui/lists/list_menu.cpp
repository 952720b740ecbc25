#include "gui/lists/list_menu.h"

#include <QCoreApplication>

namespace nb {

std::uint32_t RunListMenu(const std::vector<ListMenuItem>& items, const QPoint& screenPos,
                          const MenuRunner& runner) {
    // No parent: the window's style sheet must not reach the menu's own drawing.
    ui::COwnerDrawMenu menu;
    menu.SetTextHeight(15);
    for (const ListMenuItem& item : items) {
        if (item.command == ui::kSeparatorCommand)
            menu.Append(ui::MF_OWNERDRAW | ui::MF_SEPARATOR, ui::kSeparatorCommand, 0, {});
        else
            menu.Append(ui::MF_OWNERDRAW, item.command, 0, QCoreApplication::translate("ListMenu", item.text));
    }
    return runner ? runner(menu, screenPos) : menu.TrackReturningCommand(screenPos);
}

} // namespace nb
