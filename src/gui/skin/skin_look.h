#pragma once
// How one skin object (or the form's background) is drawn: a shape, an image
// from the skin folder, and a text, each optional, painted in that order.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSvgRenderer;

namespace nb::ui {
struct PrerenderedArt;
}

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
    bool wrap = false;

    bool isEmpty() const;
};

// Forms, objects and their parts larger than this are faults, not pictures to allocate.
inline constexpr int kMaxSkinExtent = 4096;

// [x, y, width, height]; a null rect (and ok false) when it is not one or is out of range.
QRect ParseSkinRect(const QJsonValue& value, bool* ok = nullptr);

// Reads a look from its JSON form; unknown colours and keys are reported in `faults`.
SkinLook ParseSkinLook(const QJsonObject& json, QStringList& faults);

// The bytes of a skin's picture file; none when it is not a regular file of
// at most 16 MiB.
std::optional<QByteArray> ReadSkinPictureBytes(const QString& path);
// The same decoded as a bitmap; null when it is none.
QImage ReadSkinBitmap(const QString& path);

// The images of one loaded skin, read once and rendered once per size.
class SkinAssets {
public:
    void setFolder(const QString& folder) {
        folder_ = folder;
        sources_.clear();
        rendered_.clear();
        prerendered_.clear();
    }
    const QString& folder() const { return folder_; }
    // Empty when the image can be drawn; otherwise what is wrong with it.
    QString check(const QString& relativePath) const;
    // Draws the image into `target`; false when it cannot be drawn.
    bool draw(QPainter& painter, const QString& relativePath, const QRect& target) const;
    // What draw() keeps between paints, made without painting: the decoded
    // image and, unless it is drawn anew each time, its picture at `dpr`.
    void prepare(const QString& relativePath, QSize size, qreal dpr) const;
    // An image and the size it is drawn at.
    struct Wanted {
        QString image;
        QSize size;
    };
    // Has a worker make what draw() keeps for these images (pictures kept
    // between paints only), in the order given; draw() takes each one that
    // is ready by then.
    void prerender(const QList<Wanted>& wanted, qreal dpr) const;

private:
    struct Source {
        std::shared_ptr<QSvgRenderer> svg;
        QImage bitmap;
    };
    static bool drawnAnew(const Source& src, QSize size, qreal dpr);
    // The file inside the skin folder, or empty when the path leaves it.
    QString resolve(const QString& relativePath) const;
    const Source* source(const QString& relativePath) const;
    // The worker's art for the image once it is ready, else null.
    PrerenderedArt* prerenderedArt(const QString& relativePath) const;
    // The worker's image of this size, taken out; null when there is none yet.
    QImage takePrerendered(const QString& relativePath, QSize device) const;
    // Null pixmap when the image cannot be drawn.
    QPixmap pixmap(const QString& relativePath, QSize size, qreal dpr) const;

    QString folder_;
    mutable QHash<QString, Source> sources_;
    mutable QHash<QString, QPixmap> rendered_;
    mutable QHash<QString, std::shared_ptr<PrerenderedArt>> prerendered_;
};

// Where the look's image goes when the look is painted into `rect`.
QRect SkinImageTarget(const SkinLook& look, const QRect& rect);
// Fills and frames `rect` with the look's shape, if it has one.
void PaintShape(QPainter& painter, const QRect& rect, const SkinLook& look);
// Paints `look` into `rect`; `text` overrides the look's own text when not null.
// Returns false when the look names an image that could not be drawn.
bool PaintSkinLook(QPainter& painter, const QRect& rect, const SkinLook& look,
                   const SkinAssets& assets, const QString& text = QString());

} // namespace nb::ui
