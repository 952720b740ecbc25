/*
 * Draws one skin object and turns mouse and key input into its clicked signal. The handlers keep
 * two flags, pressed_ and hovered_, and painting picks the look from them each time. A mouse
 * release inside the object and Space or Enter on a button both end in click(), so a listener sees
 * the same signal whatever the input was. A drag on anything but a button is first offered to the
 * window move, and if that takes over, the press is dropped.
 */
#include "gui/skin/skin_object.h"

#include "gui/skin/window_drag.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace nb::ui {
namespace {

// Where a skin failed: a plain panel with the object's caption.
void paintPlain(QPainter& painter, const QRect& rect, const QString& caption) {
    SkinLook plain;
    plain.fill = QColor(0xf2, 0xf2, 0xf2);
    plain.border = QColor(0x9a, 0x9a, 0x9a);
    plain.radius = 3;
    plain.font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    plain.font.setPixelSize(12);
    plain.color = QColor(0x20, 0x20, 0x20);
    PaintSkinLook(painter, rect, plain, SkinAssets(), caption);
}

} // namespace

// The description is copied, but assets is kept by reference and must outlive the object.
SkinObject::SkinObject(const SkinObjectDesc& desc, const SkinAssets& assets, QWidget* parent)
    : QWidget(parent), desc_(desc), assets_(assets) {
    setObjectName(desc_.name);
    setAccessibleName(desc_.name);
    if (!desc_.tooltip.isEmpty()) {
        setToolTip(desc_.tooltip);
        setAccessibleDescription(desc_.tooltip);
    }
    if (desc_.kind == SkinObjectKind::Button) {
        setCursor(Qt::PointingHandCursor);
        // Buttons can be reached with Tab and pressed with Space or Enter.
        setFocusPolicy(Qt::TabFocus);
    }
}

void SkinObject::setText(const QString& text) {
    // Qt compares a null and an empty string as equal, so the isNull() test is what lets a first
    // setText("") through.
    if (text_ == text && !text_.isNull()) return;
    // A null argument is stored as empty but not null, because null is reserved for "never set".
    text_ = text.isNull() ? QString(QLatin1String("")) : text;
    update();
}

void SkinObject::click() { emit clicked(desc_.name); }

const SkinLook& SkinObject::currentLook() const {
    // The pressed look needs both flags: dragging off the object while holding the button gives
    // the normal look, and coming back gives the pressed one again.
    if (pressed_ && hovered_) return desc_.pressed;
    if (hovered_) return desc_.hover;
    return desc_.normal;
}

void SkinObject::DrawFace(QPainter& painter) const {
    const SkinLook& look = currentLook();
    const bool drawn = PaintSkinLook(painter, rect(), look, assets_, text_);
    // A button or indicator must stay recognisable when its art is missing.
    const bool needsFace = desc_.kind == SkinObjectKind::Button || desc_.kind == SkinObjectKind::Indicator;
    // A label, group, frame or area with an empty look stays blank; only a failed drawing gives it
    // the plain panel.
    if (!drawn || (needsFace && look.isEmpty()))
        paintPlain(painter, rect(), desc_.tooltip.isEmpty() ? desc_.name : desc_.tooltip);
}

void SkinObject::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawFace(painter);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
        // The pen is 2 pixels wide and centred on the outline, so pulling the rectangle in by 1
        // keeps the whole stroke inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void SkinObject::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (desc_.kind == SkinObjectKind::Button &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkinObject::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void SkinObject::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void SkinObject::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    // Set here too, so that the pressed look does not depend on an enter event having come first.
    hovered_ = true;
    pressPos_ = event->position().toPoint();
    update();
}

void SkinObject::mouseMoveEvent(QMouseEvent* event) {
    // Dragging anything but a button moves a frameless window, as its caption would.
    if (pressed_ && desc_.kind != SkinObjectKind::Button &&
        StartWindowDrag(this, pressPos_, event->position().toPoint())) {
        // With the press forgotten, a release that still arrives after the move is not taken for a
        // click.
        pressed_ = false;
        return;
    }
    // While a button is held Qt sends moves here even from outside the widget, so the position has
    // to be tested to keep hovered_ right.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != hovered_) {
        hovered_ = inside;
        update();
    }
}

void SkinObject::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    update();
    // A release outside cancels the click. The flags are settled before the signal goes out, so a
    // listener already finds the object released.
    if (rect().contains(event->position().toPoint())) click();
}

} // namespace nb::ui
