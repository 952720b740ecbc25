#pragma once
// One named object of a skin form, drawn by itself so that it can be hidden,
// clicked and found by accessibility tools under its skin name.
#include "gui/skin/skin_look.h"

#include <QString>
#include <QWidget>

namespace nb::ui {

enum class SkinObjectKind { Button, Indicator, Label, Group, Frame, Area };

struct SkinObjectDesc {
    QString name;
    SkinObjectKind kind = SkinObjectKind::Area;
    QRect rect;  // in the form's client coordinates, whatever the parent group
    QString parent;  // the object that holds it; hiding it hides this one
    bool visible = true;
    QString tooltip;
    SkinLook normal;
    SkinLook hover;    // buttons; empty = normal
    SkinLook pressed;  // buttons; empty = hover, then normal
};

class SkinObject : public QWidget {
    Q_OBJECT
public:
    SkinObject(const SkinObjectDesc& desc, const SkinAssets& assets, QWidget* parent);

    const QString& name() const { return desc_.name; }
    SkinObjectKind kind() const { return desc_.kind; }
    QRect formRect() const { return desc_.rect; }

    // A label's text; null until set, and then drawn instead of the look's own.
    void setText(const QString& text);
    QString text() const { return text_; }
    // The text the skin itself gives the object.
    const QString& lookText() const { return desc_.normal.text; }
    QString tooltip() const { return desc_.tooltip; }

    // Delivers a click exactly as a mouse press and release on the object do.
    void click();

    // The object's face as it looks now, without a focus frame, with the
    // object's top-left at the painter's origin.
    void DrawFace(QPainter& painter) const;
    // The look the object is drawn with now (its state's).
    const SkinLook& currentLook() const;

signals:
    void clicked(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SkinObjectDesc desc_;
    const SkinAssets& assets_;
    QString text_;
    bool hovered_ = false;
    bool pressed_ = false;
    QPoint pressPos_;
};

} // namespace nb::ui
