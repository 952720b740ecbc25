#pragma once
// The popup menu behind every context menu and the tray menu: items drawn by
// the program in the skin's colours (menu_colours.h) with a CJK sans font,
// optional 16x16 icons drawn as masks, and an etched line for separators.
#include "gui/skin/menu_colours.h"

#include <QColor>
#include <QList>
#include <QMenu>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace nb::ui {

// Menu-item flags, with the values the item flags always had.
inline constexpr std::uint32_t MF_STRING = 0x0000;
inline constexpr std::uint32_t MF_GRAYED = 0x0001;
inline constexpr std::uint32_t MF_DISABLED = 0x0002;
inline constexpr std::uint32_t MF_CHECKED = 0x0008;
inline constexpr std::uint32_t MF_OWNERDRAW = 0x0100;
inline constexpr std::uint32_t MF_SEPARATOR = 0x0800;

inline constexpr std::uint32_t kSeparatorCommand = 200;
inline constexpr int kCheckMarkIcon = 167;

struct MenuEntry {
    std::uint32_t flags = 0;
    std::uint32_t commandId = 0;
    QString text;
    int iconId = 0;
};

// Item size: separators 100 x 2; otherwise text height + text width + check
// mark width + a right margin wide, and 1.7 times the taller of text and
// check mark high.
QSize MeasureMenuItem(bool separator, int textHeight, QSize textSize, QSize checkMark);

class COwnerDrawMenu : public QMenu {
    Q_OBJECT
public:
    // The classic colours, which stand until a skin gives its own.
    static inline const QColor kBackground{239, 237, 222};
    static inline const QColor kText{0, 0, 0};
    static inline const QColor kSelectionFill{192, 210, 238};
    static inline const QColor kSelectedText{32, 32, 32};
    static inline const QColor kSelectionFrame{49, 106, 197};
    static inline const QColor kDisabledText{128, 128, 128};
    static inline const QSize kCheckMarkSize{13, 13};

    explicit COwnerDrawMenu(QWidget* parent = nullptr);
    ~COwnerDrawMenu() override;

    void SetTextHeight(int height);
    int TextHeight() const { return textHeight_; }
    void Append(std::uint32_t flags, std::uint32_t commandId, int iconId, const QString& text);
    const QList<MenuEntry>& Entries() const { return entries_; }

    // Shows the menu at a screen point until the user chooses or dismisses it.
    // Returns the chosen command id, 0 for none.
    std::uint32_t TrackReturningCommand(const QPoint& screenPos);
    // The same, but the chosen command goes to the owner; nothing for none.
    void TrackSendingCommand(const QPoint& screenPos,
                             const std::function<void(std::uint32_t)>& owner);

    // The entry an id stands for: the first one appended with it.
    const MenuEntry* FindEntry(std::uint32_t commandId) const;
    QFont MenuFont() const;
    // A text's extent in the menu font: its advance, and the text height as its height.
    QSize TextExtent(const QString& text) const;
    QSize MeasureItem(std::uint32_t commandId) const;
    void DrawItem(QPainter& painter, std::uint32_t commandId, const QRect& rect,
                  bool selected) const;
    // The icon drawn for an entry: its own, else the check mark when checked, else 0.
    static int IconFor(const MenuEntry& entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The arrows of a menu taller than the screen, over the items they hide.
    void DrawScrollers(QPainter& painter) const;

private:
    QList<MenuEntry> entries_;
    int textHeight_ = 15;
    MenuColours colours_;  // those of the skin when the menu was made
};

} // namespace nb::ui
