/*
 * Picks sound files by extension and derives their display names, working on the text alone
 * without touching the disk.
 */
#include "gui/settings/sound_file_names.h"

#include <QStringList>

namespace nb {

bool IsOfferedSoundFile(const QString& fileName) {
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    static const QStringList kinds = {QStringLiteral("wav"), QStringLiteral("WAV"), QStringLiteral("MID"),
                                      QStringLiteral("mid")};
    return kinds.contains(fileName.mid(dot + 1));
}

QString SoundDisplayName(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    const qsizetype start = path.lastIndexOf(QLatin1Char('/')) + 1;
    // "/s/my.tone.wav" gives "my.tone"; in "/a.b/tone" the last dot lies before start, so the
    // result is empty.
    return dot >= start ? path.mid(start, dot - start) : QString();
}

} // namespace nb
