/*
 * Builds a popup menu from appended entries and paints it by hand. Append stores each entry beside
 * a QAction that carries its command id. The menu's style measures the items through
 * MeasureMenuItem and QMenu lays them out; paintEvent then takes each action's id and geometry to
 * DrawItem, which looks the entry up again. Measuring and drawing share MenuFont and the text
 * height, so a change to one side must be matched on the other. The colours are copied at
 * construction, so a menu already made keeps them when the skin changes.
 */
#include "gui/skin/owner_draw_menu.h"

#include "gui/skin/art.h"
#include "gui/skin/menu_colours.h"
#include "gui/skin/owner_draw_menu_style.h"

#include <QAction>
#include <QPaintEvent>
#include <QPainter>

namespace nb::ui {
namespace {

bool isSeparatorId(std::uint32_t commandId) { return commandId == kSeparatorCommand; }

// The icon's opaque pixels in the text's colour: the mask is all that is
// drawn, at the screen's pixel ratio so that it stays sharp.
QImage maskImage(int iconId, const QColor& colour, qreal ratio) {
    // Device pixels: at a ratio of 1.5 the mask is 24 x 24.
    const QSize pixels = QSize(16, 16) * ratio;
    QImage image = ResourceIcon(iconId).pixmap(QSize(16, 16), ratio).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    // An icon can return a pixmap of another size than asked for; unscaled, the mask would not
    // fill its box.
    if (image.size() != pixels) image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    // SourceIn keeps the image's alpha and replaces its colour, so soft edges stay soft. With the
    // ratio set above, the painter counts in logical units and 16 x 16 covers the whole image.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRect(QPoint(0, 0), QSize(16, 16)), colour);
    return image;
}

// Room after the text, so that the longest item does not touch the border.
constexpr int kRightMargin = 12;

} // namespace

// A 60 pixel text at height 15 with the 13 x 13 mark gives 15 + 60 + 13 + 12 = 100 wide, and 15 *
// 1.7 = 25.5, cut to 25, high.
QSize MeasureMenuItem(bool separator, int textHeight, QSize textSize, QSize checkMark) {
    if (separator) return QSize(100, 2);
    const int width = textHeight + textSize.width() + checkMark.width() + kRightMargin;
    const int height = static_cast<int>(std::max(textSize.height(), checkMark.height()) * 1.7);
    return QSize(width, height);
}

COwnerDrawMenu::COwnerDrawMenu(QWidget* parent) : QMenu(parent), colours_(CurrentMenuColours()) {
    setStyle(OwnerDrawMenuStyle::Instance());
    // QMenu would otherwise hide leading, trailing and doubled separators.
    setSeparatorsCollapsible(false);
    setFont(MenuFont());
}

COwnerDrawMenu::~COwnerDrawMenu() = default;

// The font's pixel size derives from the height, so the widget's font is set again with it.
// Heights below 1 become 1.
void COwnerDrawMenu::SetTextHeight(int height) {
    textHeight_ = std::max(1, height);
    setFont(MenuFont());
}

QFont COwnerDrawMenu::MenuFont() const {
    QFont font;
    // A sans face, as the desktop's own menus have: serif glyphs at this
    // size read poorly on a screen.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // The text height is the line the glyphs sit in; a 15 pixel line holds 13 pixel glyphs.
    font.setPixelSize(std::max(1, textHeight_ - 2));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

QSize COwnerDrawMenu::TextExtent(const QString& text) const {
    return QSize(QFontMetrics(MenuFont()).horizontalAdvance(text), textHeight_);
}

void COwnerDrawMenu::Append(std::uint32_t flags, std::uint32_t commandId, int iconId, const QString& text) {
    entries_.append(MenuEntry{flags, commandId, text, iconId});
    // Never null, as an entry with this id was just added. For a repeated id this is the earlier
    // entry, whose text DrawItem will paint, so the action is measured with the same text.
    const MenuEntry& shown = *FindEntry(commandId);
    QAction* action = nullptr;
    if (isSeparatorId(commandId) || (flags & MF_SEPARATOR)) {
        action = addSeparator();
    } else {
        action = addAction(shown.text);
        action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
        if (flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    // The only link from an action back to its entry; painting and the returned command both read
    // it.
    action->setData(QVariant::fromValue(commandId));
}

const MenuEntry* COwnerDrawMenu::FindEntry(std::uint32_t commandId) const {
    for (const MenuEntry& entry : entries_)
        if (entry.commandId == commandId) return &entry;
    return nullptr;
}

int COwnerDrawMenu::IconFor(const MenuEntry& entry) {
    if (entry.iconId != 0) return entry.iconId;
    if (entry.flags & MF_CHECKED) return kCheckMarkIcon;
    return 0;
}

// An unknown id gives an invalid size rather than a zero one.
QSize COwnerDrawMenu::MeasureItem(std::uint32_t commandId) const {
    const MenuEntry* entry = FindEntry(commandId);
    if (!entry) return {};
    return MeasureMenuItem(isSeparatorId(commandId), textHeight_, TextExtent(entry->text), kCheckMarkSize);
}

// Paints in layers: ground, selection, icon, then text. A separator ends after its lines and never
// shows a selection.
void COwnerDrawMenu::DrawItem(QPainter& painter, std::uint32_t commandId, const QRect& rect,
                              bool selected) const {
    const MenuEntry* entry = FindEntry(commandId);
    if (!entry) return;
    const MenuColours& c = colours_;
    painter.fillRect(rect, c.background);
    if (isSeparatorId(commandId)) {
        // An etched line: dark over light, as a 3-D frame on a 2 pixel item.
        const QRect r = rect.adjusted(2, 0, -4, 0);
        // On a 100 x 2 item starting at 0 the line spans x 2 to 95: the top row dark up to 94, the
        // bottom row and the last column light.
        painter.fillRect(r.x(), r.y(), r.width() - 1, 1, c.frame);
        painter.fillRect(r.x(), r.y(), 1, r.height() - 1, c.frame);
        painter.fillRect(r.right(), r.y(), 1, r.height(), c.separatorLight);
        painter.fillRect(r.x(), r.bottom(), r.width(), 1, c.separatorLight);
        return;
    }
    if (selected) {
        painter.fillRect(rect, c.selectionFill);
        painter.save();
        painter.setPen(c.selectionFrame);
        // A one pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    QColor color = c.text;
    // Disabled wins over selected, so a greyed item never takes the selected text colour.
    if (entry->flags & (MF_GRAYED | MF_DISABLED)) color = c.disabledText;
    else if (selected) color = c.selectedText;
    if (const int icon = IconFor(*entry)) {
        const QRect box(rect.left() + 2, rect.top() + (rect.height() - 16) / 2, 16, 16);
        painter.fillRect(box, selected ? c.selectionFill : c.background);
        // The ratio comes from the device painted on, which need not be this menu; the menu's own
        // ratio serves only when the painter has no device.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
        const bool disabled = entry->flags & (MF_GRAYED | MF_DISABLED);
        painter.drawImage(box.topLeft(), maskImage(icon, disabled ? c.disabledText : c.text, ratio));
    }
    // The surface gets its own font and pen back afterwards.
    painter.save();
    painter.setPen(color);
    painter.setFont(MenuFont());
    // The icon ends at 18 and the text starts at 26. At height 15 an item is 40 wider than its
    // text, which leaves 14 free on the right.
    const QRect textBox(rect.left() + 26, rect.top() + (rect.height() - textHeight_) / 2,
                        std::max(0, rect.width() - 26), textHeight_);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     entry->text);
    painter.restore();
}

// Replaces QMenu's painting entirely, so the ground, items, scrollers and border must all be drawn
// here. The scrollers come after the items they cover, and the border comes last.
void COwnerDrawMenu::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), colours_.background);
    for (QAction* action : actions()) {
        const QRect r = actionGeometry(action);
        if (!r.isValid() || !event->rect().intersects(r)) continue;
        DrawItem(painter, action->data().toUInt(), r, action == activeAction() && action->isEnabled());
    }
    DrawScrollers(painter);
    painter.setPen(colours_.frame);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void COwnerDrawMenu::DrawScrollers(QPainter& painter) const {
    const QList<QAction*> all = actions();
    if (all.isEmpty()) return;
    // The items move under the scrollers: one is there when an item is cut
    // off at that end.
    const int inset = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this) +
                      style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_MenuScrollerHeight, nullptr, this);
    const QRect inside = rect().adjusted(inset, inset, -inset, -inset);
    auto drawScroller = [&](QRect strip, bool up) {
        painter.fillRect(strip, colours_.background);
        const QPoint c = strip.center();
        // In a strip 15 high h is 5: the up arrow's tip lies 2 above the centre, its base 3 below,
        // and it reaches 5 to either side.
        const int h = std::max(2, strip.height() / 3);
        const int tip = up ? c.y() - h / 2 : c.y() + h / 2;
        const int base = up ? tip + h : tip - h;
        const QPolygon arrow({QPoint(c.x(), tip), QPoint(c.x() - h, base), QPoint(c.x() + h, base)});
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours_.text);
        painter.drawPolygon(arrow);
        painter.restore();
    };
    if (actionGeometry(all.first()).top() < inside.top())
        drawScroller(QRect(inside.left(), inside.top(), inside.width(), height), true);
    if (actionGeometry(all.last()).bottom() > inside.bottom())
        drawScroller(QRect(inside.left(), inside.bottom() - height + 1, inside.width(), height), false);
}

// Blocks in the menu's own event loop until it closes. Since 0 means nothing chosen, an entry with
// id 0 could not be told from a dismissal.
std::uint32_t COwnerDrawMenu::TrackReturningCommand(const QPoint& screenPos) {
    const QAction* chosen = exec(screenPos);
    return chosen ? chosen->data().toUInt() : 0;
}

void COwnerDrawMenu::TrackSendingCommand(const QPoint& screenPos,
                                         const std::function<void(std::uint32_t)>& owner) {
    // The owner is called only after the menu has closed, so it may open windows of its own. An
    // empty function is allowed.
    const std::uint32_t command = TrackReturningCommand(screenPos);
    if (command != 0 && owner) owner(command);
}

} // namespace nb::ui
