/*
 * Builds a popup menu that paints its own items. Append keeps a MenuEntry and a QAction side by
 * side, joined by the command id in the action's data. paintEvent walks the actions, takes each
 * place from Qt and hands the id to DrawItem, which finds the entry again. One text height drives
 * the font, the measured size and the text box, so the three stay in step. The two tracking
 * methods run the menu and turn the chosen action back into its id.
 */
#include "ui/owner_draw_menu.h"

#include "ui/art.h"
#include "ui/owner_draw_menu_style.h"

#include <QAction>
#include <QPaintEvent>
#include <QPainter>

namespace nb::ui {
namespace {

bool isSeparatorId(std::uint32_t commandId) { return commandId == kSeparatorCommand; }

// The icon's opaque pixels in black: the mask is all that is drawn.
QImage maskImage(int iconId) {
    QImage image = ResourceIcon(iconId).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // An id without an icon gives a null image, which a painter cannot work on; drawing it later
    // does nothing.
    if (image.isNull()) return image;
    // The pixmap can come back in another size than asked for, and the icon box is 16 by 16.
    image = image.scaled(16, 16);
    QPainter p(&image);
    // SourceIn scales the fill by the alpha already in the image, so soft edges stay soft.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), Qt::black);
    return image;
}

} // namespace

// Example: text height 15, a 60 by 15 text and a 16 by 16 mark give 15 + 60 + 16 = 91 wide and 16
// * 1.7 = 27.2, cut to 27 high.
QSize MeasureMenuItem(bool separator, int textHeight, QSize textSize, QSize checkMark) {
    if (separator) return QSize(100, 2);
    const int width = textHeight + textSize.width() + checkMark.width();
    const int height = static_cast<int>(std::max(textSize.height(), checkMark.height()) * 1.7);
    return QSize(width, height);
}

COwnerDrawMenu::COwnerDrawMenu(QWidget* parent) : QMenu(parent) {
    setStyle(OwnerDrawMenuStyle::Instance());
    // Otherwise QMenu hides leading, trailing and doubled separators.
    setSeparatorsCollapsible(false);
    setFont(MenuFont());
}

COwnerDrawMenu::~COwnerDrawMenu() = default;

void COwnerDrawMenu::SetTextHeight(int height) {
    textHeight_ = std::max(1, height);
    // The font size is derived from the height, so the font has to be set anew.
    setFont(MenuFont());
}

QFont COwnerDrawMenu::MenuFont() const {
    QFont font;
    // The menus' Song face where it exists, else the closest CJK face installed.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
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
    // The first entry with the id is found: a repeated id shows the earlier text, while the state
    // below comes from the new flags. It cannot be null, as an entry was just added.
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
    // Separators carry their id too, since paintEvent knows an item by nothing else.
    action->setData(QVariant::fromValue(commandId));
}

// The pointer leads into entries_, so use it before the next Append, which may move them.
const MenuEntry* COwnerDrawMenu::FindEntry(std::uint32_t commandId) const {
    for (const MenuEntry& entry : entries_)
        if (entry.commandId == commandId) return &entry;
    return nullptr;
}

// An entry's own icon wins over the check mark; 0 means nothing is drawn.
int COwnerDrawMenu::IconFor(const MenuEntry& entry) {
    if (entry.iconId != 0) return entry.iconId;
    if (entry.flags & MF_CHECKED) return kCheckMarkIcon;
    return 0;
}

QSize COwnerDrawMenu::MeasureItem(std::uint32_t commandId) const {
    const MenuEntry* entry = FindEntry(commandId);
    if (!entry) return {};
    return MeasureMenuItem(isSeparatorId(commandId), textHeight_, TextExtent(entry->text), kCheckMarkSize);
}

void COwnerDrawMenu::DrawItem(QPainter& painter, std::uint32_t commandId, const QRect& rect,
                              bool selected) const {
    const MenuEntry* entry = FindEntry(commandId);
    if (!entry) return;
    painter.fillRect(rect, kBackground);
    if (isSeparatorId(commandId)) {
        // An etched line: grey over white, as a 3-D frame on a 2 pixel item.
        const QRect r = rect.adjusted(2, 0, -4, 0);
        const QColor grey(128, 128, 128);
        // For a 100 by 2 item at 0,0 the line spans x 2 to 95: row 0 is grey up to 94 and white at
        // 95, row 1 is white throughout.
        painter.fillRect(r.x(), r.y(), r.width() - 1, 1, grey);
        painter.fillRect(r.x(), r.y(), 1, r.height() - 1, grey);
        painter.fillRect(r.right(), r.y(), 1, r.height(), Qt::white);
        painter.fillRect(r.x(), r.bottom(), r.width(), 1, Qt::white);
        return;
    }
    if (selected) {
        painter.fillRect(rect, kSelectionFill);
        painter.save();
        painter.setPen(kSelectionFrame);
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, hence the
        // -1.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    if (const int icon = IconFor(*entry)) {
        const QRect box(rect.left() + 2, rect.top() + (rect.height() - 16) / 2, 16, 16);
        painter.fillRect(box, selected ? kSelectionFill : kBackground);
        painter.drawImage(box.topLeft(), maskImage(icon));
    }
    QColor color = kText;
    // Disabled is tested first, so it wins even if a caller passes `selected` for such an item.
    if (entry->flags & (MF_GRAYED | MF_DISABLED)) color = kDisabledText;
    else if (selected) color = kSelectedText;
    // The surface gets its own font and pen back afterwards.
    painter.save();
    painter.setPen(color);
    painter.setFont(MenuFont());
    const QRect textBox(rect.left() + 26, rect.top() + (rect.height() - textHeight_) / 2,
                        std::max(0, rect.width() - 26), textHeight_);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     entry->text);
    painter.restore();
}

void COwnerDrawMenu::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    for (QAction* action : actions()) {
        const QRect r = actionGeometry(action);
        if (!r.isValid() || !event->rect().intersects(r)) continue;
        DrawItem(painter, action->data().toUInt(), r, action == activeAction() && action->isEnabled());
    }
    painter.setPen(QColor(128, 128, 128));
    // The frame comes last, or the items' backgrounds would cover it.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

std::uint32_t COwnerDrawMenu::TrackReturningCommand(const QPoint& screenPos) {
    const QAction* chosen = exec(screenPos);
    // A menu closed without a choice gives 0, so 0 cannot serve as a real command id.
    return chosen ? chosen->data().toUInt() : 0;
}

void COwnerDrawMenu::TrackSendingCommand(const QPoint& screenPos,
                                         const std::function<void(std::uint32_t)>& owner) {
    const std::uint32_t command = TrackReturningCommand(screenPos);
    if (command != 0 && owner) owner(command);
}

} // namespace nb::ui
