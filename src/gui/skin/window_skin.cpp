/*
 * Turns a skin file into a style sheet and sets it on a window. ApplyWindowSkin keeps the sheets
 * in a cache keyed by absolute path, and calls readSheet when the file's time or size has changed.
 * readSheet takes the sheet from a JSON object or from the plain text, and passes it through
 * anchorUrls before it is kept. A failed read is reported through fail and leaves the window's
 * sheet untouched.
 */
#include "gui/skin/window_skin.h"

#include "core/platform/debug.h"
#include "gui/shell/regular_file_qt.h"
#include "gui/skin/skin_form.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QWidget>

namespace nb::ui {
namespace {

bool fail(const QString& path, const QString& why) {
    DebugOut(QStringLiteral("skin: %1 %2; the window keeps its plain look").arg(path, why).toStdString());
    return false;
}

// Style sheets resolve relative urls against the working directory; a skin's
// images are beside the skin file, and only there.
QString anchorUrls(const QString& sheet, const QString& folder) {
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*["']?([^"')]+?)["']?\s*\))"));
    const QString root = QDir::cleanPath(folder);
    QString out;
    qsizetype last = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        const QString full = QDir::cleanPath(root + QLatin1Char('/') + m.captured(1));
        // With the folder /s/skin, a.png becomes /s/skin/a.png, while ../b.png cleans to /s/b.png
        // and is replaced by none. The slash after root keeps out a sibling such as /s/skin2.
        const bool inside = !QDir::isAbsolutePath(m.captured(1)) && full.startsWith(root + QLatin1Char('/'));
        out += sheet.mid(last, m.capturedStart() - last);
        out += inside ? QStringLiteral("url(\"%1\")").arg(full) : QStringLiteral("none");
        last = m.capturedEnd();
    }
    return out + sheet.mid(last);
}

// The sheet a skin file gives, read once per version of the file: the six
// pages all take the same one.
struct ReadSheet {
    QDateTime modified;
    qint64 size = -1;
    QString sheet;
};

bool readSheet(const QString& skinFilePath, QString& sheet) {
    QString why;
    const std::optional<QByteArray> read = ReadRegularFileBytes(skinFilePath, kMaxSkinFileBytes, &why);
    if (!read) return fail(skinFilePath, QStringLiteral("cannot be read (%1)").arg(why));
    const QByteArray& bytes = *read;
    if (bytes.trimmed().startsWith('{')) {
        // A main skin file: the pages take its page style.
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return fail(skinFilePath, QStringLiteral("is not a skin description"));
        // A description without a pageStyle string gives an empty sheet, which still counts as
        // read.
        sheet = doc.object().value(QLatin1String("pageStyle")).toString();
    } else {
        sheet = QString::fromUtf8(bytes);
    }
    sheet = anchorUrls(sheet, QFileInfo(skinFilePath).absolutePath());
    return true;
}

} // namespace

bool ApplyWindowSkin(QWidget* window, const QString& skinFilePath) {
    static QHash<QString, ReadSheet> read;
    const QFileInfo info(skinFilePath);
    ReadSheet& known = read[info.absoluteFilePath()];
    const QDateTime modified = info.lastModified();
    if (known.size != info.size() || known.modified != modified || !info.exists()) {
        // Emptied first, so a failed read leaves size -1, which matches no file, and the next call
        // tries again.
        known = ReadSheet{};
        if (!readSheet(skinFilePath, known.sheet)) return false;
        // The time was taken before the read, so a file rewritten meanwhile looks changed on the
        // next call.
        known.modified = modified;
        known.size = info.size();
    }
    window->setStyleSheet(known.sheet);
    return true;
}

} // namespace nb::ui
