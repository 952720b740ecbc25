/*
 * Reads the look of a skin object from JSON and paints it. Parsing notes a bad colour or rectangle
 * in faults and carries on with a fallback. Painting goes from shape to image to text, and images
 * come from SkinAssets, which caches the loaded file by path and the rendered picture by path,
 * size and scale. The caches are mutable and filled by const methods without a lock, so they
 * belong to the window thread. A worker may render pictures ahead, but its results are read only
 * after their ready flag is set.
 */
#include "gui/skin/skin_look.h"

#include "gui/shell/regular_file_qt.h"
#include "gui/skin/cjk_font.h"
#include "gui/skin/skin_prerender.h"
#include "gui/skin/translation.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace nb::ui {
namespace {

// Fitting stops at this size; a look that asks for a smaller font keeps the size it asked for.
constexpr int kSmallestFittedPixels = 8;
// Device pixels of the largest drawing kept decoded between paints.
constexpr qint64 kLargestKeptPixels = 256 * 256;

// "#RGB", "#RRGGBB", "#RRGGBBAA" (alpha last, as style sheets and the web
// write it) or a colour name.
QColor parseColor(const QString& text) {
    // QColor reads nine characters as #AARRGGBB, so the alpha at the end is split off first:
    // "#FF000080" becomes "#FF0000" with alpha 0x80, which is 128.
    if (text.size() == 9 && text.startsWith(QLatin1Char('#'))) {
        QColor color = QColor::fromString(text.left(7));
        bool ok = false;
        const int alpha = text.mid(7).toInt(&ok, 16);
        if (!ok) return {};
        color.setAlpha(alpha);
        return color;
    }
    return QColor::fromString(text);
}

std::optional<QColor> colorOf(const QJsonObject& json, const char* key, QStringList& faults) {
    // A missing key is no fault, unlike a present one that names no colour. Both give no value.
    if (!json.contains(QLatin1String(key))) return std::nullopt;
    const QColor color = parseColor(json.value(QLatin1String(key)).toString());
    if (!color.isValid()) {
        faults << QStringLiteral("colour %1 \"%2\" is not a colour")
                      .arg(QLatin1String(key), json.value(QLatin1String(key)).toString());
        return std::nullopt;
    }
    return color;
}

// A part of the object; when it is unusable the whole object is used.
QRect rectPartOf(const QJsonObject& json, const char* key, QStringList& faults) {
    // A missing key silently means the whole object.
    if (!json.contains(QLatin1String(key))) return {};
    bool ok = false;
    const QRect rect = ParseSkinRect(json.value(QLatin1String(key)), &ok);
    if (!ok) faults << QStringLiteral("%1 is not a usable rectangle").arg(QLatin1String(key));
    return rect;
}

Qt::Alignment alignmentOf(const QString& text) {
    Qt::Alignment align;
    for (const QString& part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("left")) align |= Qt::AlignLeft;
        else if (part == QLatin1String("right")) align |= Qt::AlignRight;
        else if (part == QLatin1String("center")) align |= Qt::AlignHCenter;
        else if (part == QLatin1String("top")) align |= Qt::AlignTop;
        else if (part == QLatin1String("bottom")) align |= Qt::AlignBottom;
    }
    // Only a direction left open is centred: "right" becomes right and vertically centred, and an
    // empty text is centred both ways. Unknown words are skipped.
    if (!(align & Qt::AlignHorizontal_Mask)) align |= Qt::AlignHCenter;
    if (!(align & Qt::AlignVertical_Mask)) align |= Qt::AlignVCenter;
    return align;
}

QFont fontOf(const QJsonObject& json) {
    QFont font;
    QStringList families;
    const QJsonValue family = json.value(QLatin1String("family"));
    if (family.isArray())
        for (const QJsonValue& f : family.toArray()) families << f.toString();
    else if (family.isString())
        families << family.toString();
    // Whatever the skin asks for, CJK text must find glyphs.
    families << CjkFamilies() << QStringLiteral("sans-serif");
    font.setFamilies(families);
    font.setPixelSize(std::clamp(json.value(QLatin1String("size")).toInt(13), 6, 200));
    if (json.value(QLatin1String("bold")).toBool()) font.setWeight(QFont::DemiBold);
    // Comes after "bold" so that an explicit weight wins over it.
    if (json.contains(QLatin1String("weight")))
        font.setWeight(static_cast<QFont::Weight>(json.value(QLatin1String("weight")).toInt(400)));
    if (json.contains(QLatin1String("spacing")))
        font.setLetterSpacing(QFont::AbsoluteSpacing, json.value(QLatin1String("spacing")).toDouble());
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A one-line text wider than its box (a translated one, mostly) is drawn
// smaller rather than cut off: the largest size that fits, found by halving,
// since every size tried is a font the text's glyphs are looked up in anew.
// A text that fits as asked (nearly all) tries no other size.
QFont fittedFont(const SkinLook& look, int width, const QString& text) {
    QFont font = look.font;
    const int asked = font.pixelSize();
    // Wrapped text gets its width from line breaks, and a box without width would fit no size at
    // all.
    if (look.wrap || width <= 0 || asked <= kSmallestFittedPixels) return font;
    // Each try leaves its size set in font, so the chosen size has to be set again after the
    // search.
    const auto fits = [&](int pixels) {
        font.setPixelSize(pixels);
        return QFontMetrics(font).horizontalAdvance(text) <= width;
    };
    if (fits(asked)) return font;
    // The answer lies between low and high, both included. If 13 is the largest size that fits and
    // 20 was asked, the range 8..19 tries 14 (too wide), then 11, 12 and 13, which all fit. When
    // not even the smallest size fits, the search still ends there.
    int low = kSmallestFittedPixels;
    int high = asked - 1;
    while (low < high) {
        // Rounding up matters: at low 12 and high 13, rounding down would try 12 again and again
        // without narrowing the range.
        const int mid = (low + high + 1) / 2;
        if (fits(mid)) low = mid;
        else high = mid - 1;
    }
    font.setPixelSize(low);
    return font;
}

bool isSvg(const QString& path) { return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive); }

} // namespace

QRect ParseSkinRect(const QJsonValue& value, bool* ok) {
    const QJsonArray a = value.toArray();
    // The size check comes first, so the indexing after it stays in bounds. The default of -1
    // turns a missing or non-numeric width or height into a fault, while zero is accepted.
    bool good = a.size() == 4 && a[2].toInt(-1) >= 0 && a[3].toInt(-1) >= 0;
    // The limit holds for position as well as size, in both directions: [-5, 0, 40, 20] is good,
    // [0, 0, 5000, 10] is not.
    for (const QJsonValue& v : a) good = good && std::abs(v.toInt()) <= kMaxSkinExtent;
    if (ok) *ok = good;
    return good ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

bool SkinLook::isEmpty() const {
    // Border width, radius and font do not count, since they draw nothing by themselves.
    return !fill && !gradientTop && !border && image.isEmpty() && text.isEmpty();
}

SkinLook ParseSkinLook(const QJsonObject& json, QStringList& faults) {
    SkinLook look;
    look.fill = colorOf(json, "fill", faults);
    const QJsonArray gradient = json.value(QLatin1String("gradient")).toArray();
    if (gradient.size() == 2) {
        const QColor top = parseColor(gradient[0].toString());
        const QColor bottom = parseColor(gradient[1].toString());
        // Both colours are set or neither is; PaintShape relies on this when it reads
        // gradientBottom after testing only gradientTop.
        if (top.isValid() && bottom.isValid()) {
            look.gradientTop = top;
            look.gradientBottom = bottom;
        } else {
            faults << QStringLiteral("gradient holds a colour that is not one");
        }
    }
    look.border = colorOf(json, "border", faults);
    look.borderWidth = json.value(QLatin1String("borderWidth")).toDouble(1.0);
    look.radius = json.value(QLatin1String("radius")).toDouble(0.0);
    look.image = json.value(QLatin1String("image")).toString();
    look.imageRect = rectPartOf(json, "imageRect", faults);
    look.text = SkinText(json.value(QLatin1String("text")).toString());
    look.textRect = rectPartOf(json, "textRect", faults);
    look.font = fontOf(json.value(QLatin1String("font")).toObject());
    // Without a usable colour the text keeps the look's default.
    if (const auto color = colorOf(json, "color", faults)) look.color = *color;
    look.align = alignmentOf(json.value(QLatin1String("align")).toString());
    look.wrap = json.value(QLatin1String("wrap")).toBool();
    return look;
}

std::optional<QByteArray> ReadSkinPictureBytes(const QString& path) {
    constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
    return ReadRegularFileBytes(path, kMaxPictureBytes);
}

QImage ReadSkinBitmap(const QString& path) {
    const std::optional<QByteArray> bytes = ReadSkinPictureBytes(path);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

QString SkinAssets::resolve(const QString& relativePath) const {
    // Without a folder there is no skin to take files from (not "/").
    if (folder_.isEmpty() || relativePath.isEmpty() || QDir::isAbsolutePath(relativePath)) return {};
    const QString root = QDir::cleanPath(folder_);
    // cleanPath folds ".." away before the comparison below: in folder /skins/a, "../b/x.png"
    // becomes /skins/b/x.png and is refused. The slash at the end of the compared prefix also
    // keeps /skins/ab from passing as part of /skins/a.
    const QString full = QDir::cleanPath(root + QLatin1Char('/') + relativePath);
    // A skin may only use its own files.
    if (!full.startsWith(root + QLatin1Char('/'))) return {};
    return full;
}

QString SkinAssets::check(const QString& relativePath) const {
    const QString full = resolve(relativePath);
    if (full.isEmpty()) return QStringLiteral("image \"%1\" is outside the skin folder").arg(relativePath);
    if (!QFileInfo(full).isFile()) return QStringLiteral("image \"%1\" does not exist").arg(relativePath);
    // This loads and decodes the file, so an image that passes is already cached for drawing.
    if (!source(relativePath)) return QStringLiteral("image \"%1\" cannot be read").arg(relativePath);
    return {};
}

// The pointer leads into sources_, so it must not be kept across a call that may add another image
// or across setFolder().
const SkinAssets::Source* SkinAssets::source(const QString& relativePath) const {
    auto it = sources_.find(relativePath);
    if (it == sources_.end()) {
        Source loaded;
        // A renderer the worker has finished is shared instead of reading the file again. If the
        // worker is not done yet, the file is loaded here without waiting for it.
        if (const PrerenderedArt* art = prerenderedArt(relativePath); art && art->svg) {
            loaded.svg = art->svg;
            return &*sources_.insert(relativePath, loaded);
        }
        const QString full = resolve(relativePath);
        const std::optional<QByteArray> bytes = full.isEmpty() ? std::nullopt : ReadSkinPictureBytes(full);
        if (bytes) {
            if (isSvg(full)) {
                loaded.svg = std::make_shared<QSvgRenderer>(*bytes);
                if (!loaded.svg->isValid()) loaded.svg.reset();
            } else {
                loaded.bitmap = QImage::fromData(*bytes);
            }
        }
        // A failed load is stored too, as an empty source, so a broken image is not read again at
        // every paint; only setFolder() makes it be tried anew.
        it = sources_.insert(relativePath, loaded);
    }
    return (it->svg || !it->bitmap.isNull()) ? &*it : nullptr;
}

// A drawing as large as a window (a form's background) would keep as much
// memory as the window itself: it is drawn anew, and a repaint of a small
// part draws only that part.
bool SkinAssets::drawnAnew(const Source& src, QSize size, qreal dpr) {
    // A drawing of 128×128 at scale 2 has 256×256 device pixels and is still kept; 129×128 has
    // 258×256 and is drawn anew. Bitmaps are kept at any size.
    const QSize device = (QSizeF(size) * dpr).toSize();
    return src.svg && qint64(device.width()) * device.height() > kLargestKeptPixels;
}

bool SkinAssets::draw(QPainter& painter, const QString& relativePath, const QRect& target) const {
    const Source* src = source(relativePath);
    if (!src || target.isEmpty()) return false;
    const qreal dpr = painter.device()->devicePixelRatioF();
    if (drawnAnew(*src, target.size(), dpr)) {
        // The painter already carries the device's scale, so the target is given in logical
        // pixels.
        src->svg->render(&painter, QRectF(target));
        return true;
    }
    const QPixmap picture = pixmap(relativePath, target.size(), dpr);
    if (picture.isNull()) return false;
    painter.drawPixmap(target.topLeft(), picture);
    return true;
}

void SkinAssets::prepare(const QString& relativePath, QSize size, qreal dpr) const {
    const Source* src = source(relativePath);
    // The picture is found again only if draw() later asks for the same size and scale, as both
    // are part of its key.
    if (src && !size.isEmpty() && !drawnAnew(*src, size, dpr)) pixmap(relativePath, size, dpr);
}

void SkinAssets::prerender(const QList<Wanted>& wanted, qreal dpr) const {
    QList<std::shared_ptr<PrerenderedArt>> art;  // in the order the images were first wanted
    QHash<QString, std::shared_ptr<PrerenderedArt>> started;
    for (const Wanted& want : wanted) {
        const QSize device = (QSizeF(want.size) * dpr).toSize();
        // The same limit as in drawnAnew(), so the worker is not given pictures that draw() would
        // not keep.
        if (want.size.isEmpty() || qint64(device.width()) * device.height() > kLargestKeptPixels) continue;
        // Looking the image up adds an empty entry when there is none, and skipped images leave it
        // empty; the loop that fills prerendered_ passes over those.
        std::shared_ptr<PrerenderedArt>& item = started[want.image];
        if (!item) {
            const QString full = resolve(want.image);
            // Bitmaps, images already loaded and images already handed to a worker are left out,
            // even when a new size is wanted.
            if (!isSvg(full) || sources_.contains(want.image) || prerendered_.contains(want.image)) continue;
            item = std::make_shared<PrerenderedArt>();
            item->file = full;
            art << item;
        }
        // Sizes are compared in device pixels, so an image wanted by several objects at one size
        // is rendered once.
        if (!item->deviceSizes.contains(device)) item->deviceSizes << device;
    }
    for (auto it = started.constBegin(); it != started.constEnd(); ++it)
        if (*it) prerendered_.insert(it.key(), *it);
    // The items must be complete before this call: from here on the worker uses them, and this
    // thread leaves their contents alone until ready is set.
    StartPrerender(std::move(art));
}

PrerenderedArt* SkinAssets::prerenderedArt(const QString& relativePath) const {
    const auto it = prerendered_.constFind(relativePath);
    // The acquire load pairs with the worker's setting of the flag: svg and images may be read
    // only after it has been seen as true. Art still being made counts as none, so nobody waits.
    if (it == prerendered_.constEnd() || !(*it)->ready.load(std::memory_order_acquire)) return nullptr;
    return it->get();
}

QImage SkinAssets::takePrerendered(const QString& relativePath, QSize device) const {
    PrerenderedArt* ready = prerenderedArt(relativePath);
    if (!ready) return {};
    // The worker is done with it: the window thread alone touches it now.
    QImage image = ready->images.take(PrerenderedArt::SizeKey(device));
    // After the last picture the entry may be freed, and ready with it, which is why the image is
    // moved out first. Other sizes are rendered from the source that pixmap() has already loaded.
    if (ready->images.isEmpty()) prerendered_.remove(relativePath);
    return image;
}

QPixmap SkinAssets::pixmap(const QString& relativePath, QSize size, qreal dpr) const {
    const Source* src = source(relativePath);
    if (!src || size.isEmpty()) return {};
    const QString key = QStringLiteral("%1@%2x%3@%4").arg(relativePath).arg(size.width()).arg(size.height()).arg(dpr);
    if (auto hit = rendered_.constFind(key); hit != rendered_.constEnd()) return *hit;
    // A size of 32×32 at scale 1.5 is rendered with 48×48 pixels; the ratio set on the pixmap
    // below makes it cover 32×32 again when drawn.
    const QSize device = (QSizeF(size) * dpr).toSize();
    QImage image = takePrerendered(relativePath, device);
    // The worker did not have this exact size ready, so it is rendered here, within the paint.
    if (image.isNull())
        image = src->svg ? RenderSvgImage(*src->svg, device)
                         : src->bitmap.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(std::move(image));  // no second copy of a form-sized picture
    pixmap.setDevicePixelRatio(dpr);
    rendered_.insert(key, pixmap);
    return pixmap;
}

QRect SkinImageTarget(const SkinLook& look, const QRect& rect) {
    // imageRect counts from the object's corner: 4,4 in an object at 100,50 is painted at 104,54.
    return look.imageRect.isEmpty() ? rect : look.imageRect.translated(rect.topLeft());
}

void PaintShape(QPainter& painter, const QRect& rect, const SkinLook& look) {
    if (!look.fill && !look.gradientTop && !look.border) return;
    // A stroke lies half on each side of its path. Moving the path in by half the width, 1 pixel
    // for a border of 2, keeps the whole border inside rect.
    const double inset = look.border ? look.borderWidth / 2.0 : 0.0;
    const QRectF box = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, look.radius, look.radius);
    // A gradient takes precedence over a plain fill when a look has both.
    if (look.gradientTop) {
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, *look.gradientTop);
        gradient.setColorAt(1, *look.gradientBottom);
        painter.fillPath(path, gradient);
    } else if (look.fill) {
        painter.fillPath(path, *look.fill);
    }
    if (look.border) painter.strokePath(path, QPen(*look.border, look.borderWidth));
}

bool PaintSkinLook(QPainter& painter, const QRect& rect, const SkinLook& look,
                   const SkinAssets& assets, const QString& text) {
    // Paired with restore() below, so the hints, font and pen set here do not reach what the
    // caller paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintShape(painter, rect, look);
    bool drawn = true;
    // An image that fails only changes the result; the text is still painted.
    if (!look.image.isEmpty()) drawn = assets.draw(painter, look.image, SkinImageTarget(look, rect));
    // Null and empty differ here: a null text falls back to the look's own, while an empty one
    // that is not null shows no text.
    const QString shown = text.isNull() ? look.text : text;
    if (!shown.isEmpty()) {
        const QRect box = look.textRect.isEmpty() ? rect : look.textRect.translated(rect.topLeft());
        painter.setFont(fittedFont(look, box.width(), shown));
        painter.setPen(look.color);
        int flags = int(look.align);
        if (look.wrap) flags |= Qt::TextWordWrap;
        painter.drawText(box, flags, shown);
    }
    painter.restore();
    return drawn;
}

} // namespace nb::ui
