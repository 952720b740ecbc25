#pragma once
// The colours of the owner-drawn menus. They follow the skin: a dark skin
// gets dark menus. The classic colours stand until a skin says otherwise.
#include <QColor>
#include <QString>

namespace nb::ui {

struct MenuColours {
    QColor background{239, 237, 222};
    QColor text{0, 0, 0};
    QColor selectionFill{192, 210, 238};
    QColor selectedText{32, 32, 32};
    QColor selectionFrame{49, 106, 197};
    QColor disabledText{128, 128, 128};
    QColor frame{128, 128, 128};      // the menu's border and the separators' dark line
    QColor separatorLight{255, 255, 255};
    bool operator==(const MenuColours&) const = default;
};

// From a secondary skin file's style sheet: the windows' ground and text,
// the lists' selection, the accent for the selection's frame and the group
// frames' colour. What the sheet does not say keeps its classic colour.
MenuColours MenuColoursFromStyleSheet(const QString& sheet);

// The colours menus made from now on use; reading a skin that cannot be
// read changes nothing. The skin's sheet is read when a menu first asks.
const MenuColours& CurrentMenuColours();
void SetMenuColours(const MenuColours& colours);
void UseMenuColoursOfSkin(const QString& secondarySkinFile);

} // namespace nb::ui
