#pragma once
// How one skin object (or the form's background) is drawn: a shape, an image
// from the skin folder, and a text, each optional, painted in that order.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QJsonObject>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

namespace nb::ui {

struct SkinLook {
    std::optional<QColor> fill;
    std::optional<QColor> gradientTop;  // with gradientBottom: a vertical gradient instead of fill
    std::optional<QColor> gradientBottom;
    std::optional<QColor> border;
    double borderWidth = 1.0;
    double radius = 0.0;
    QString image;    // relative to the skin folder (SVG or PNG)
    QRect imageRect;  // relative to the object; empty = the whole object
    QString text;     // the label's own text replaces it when set
    QRect textRect;   // relative to the object; empty = the whole object
    QFont font;
    bool hasFont = false;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignCenter;

    bool isEmpty() const;
};

// Reads a look from its JSON form; unknown colours and keys are reported in `faults`.
SkinLook ParseSkinLook(const QJsonObject& json, QStringList& faults);

// The images of one loaded skin, rendered once per size; a missing or broken
// image is remembered so that it is reported once and then drawn as nothing.
class SkinAssets {
public:
    void setFolder(const QString& folder) { folder_ = folder; cache_.clear(); }
    const QString& folder() const { return folder_; }
    bool exists(const QString& relativePath) const;
    // Null pixmap when the image cannot be read.
    QPixmap pixmap(const QString& relativePath, QSize size, qreal dpr) const;

private:
    QString folder_;
    mutable QHash<QString, QPixmap> cache_;
};

// Paints `look` into `rect`; `text` overrides the look's own text when not null.
// Returns false when the look names an image that could not be drawn.
bool PaintSkinLook(QPainter& painter, const QRect& rect, const SkinLook& look,
                   const SkinAssets& assets, const QString& text = QString());

} // namespace nb::ui
