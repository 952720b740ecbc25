#pragma once
// The context menus of the phone book and the history lists: owner-drawn,
// text height 15, built when asked for and gone when closed.
#include "gui/skin/owner_draw_menu.h"

#include <QPoint>
#include <cstdint>
#include <functional>
#include <vector>

namespace nb {

struct ListMenuItem {
    std::uint32_t command;  // ui::kSeparatorCommand for a separator
    const char* text;       // UTF-8, in the context "ListMenu"; empty for a separator
};

// Shows a built menu and gives back the chosen command, 0 for none. Tests
// put their own in place to read the menu and choose.
using MenuRunner = std::function<std::uint32_t(ui::COwnerDrawMenu& menu, const QPoint& screenPos)>;

std::uint32_t RunListMenu(const std::vector<ListMenuItem>& items, const QPoint& screenPos,
                          const MenuRunner& runner);

} // namespace nb
