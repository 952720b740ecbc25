/*
 * Checks a wave file's structure before handing it to a single QSoundEffect, which is why only one
 * sound plays at a time. Play stops the old sound, checks the new file and starts it.
 */
#include "shell/sound_player.h"

#include <QFile>
#include <QUrl>
#include <QtEndian>

namespace nb {

bool IsPlayableWave(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return false;
    // Walk the chunks: a "fmt " chunk with PCM (1) or float (3) data, then "data".
    bool pcm = false;
    // Chunks are padded to an even length, hence size & 1: a 5-byte chunk is skipped as 6. The
    // loop ends at "data", or with false when fewer than 8 bytes remain. A "data" chunk before any
    // "fmt " chunk fails, as pcm is still false.
    for (;;) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return false;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const QByteArray id = chunk.left(4);
        if (id == "data")
            return pcm && size > 0;
        if (id == "fmt ") {
            const QByteArray format = file.read(qMin<quint32>(size, 64));
            if (format.size() < 16)
                return false;
            const quint16 tag = qFromLittleEndian<quint16>(format.constData());
            pcm = tag == 1 || tag == 3 || tag == 0xFFFE;
            // Goes back to the start of the chunk's body, then over all of it: for size 100, 64
            // bytes were read, so the position moves by -64 + 100.
            if (!file.seek(file.pos() - format.size() + size + (size & 1)))
                return false;
            continue;
        }
        if (!file.seek(file.pos() + size + (size & 1)))
            return false;
    }
}

CSoundPlayer::CSoundPlayer() = default;

bool CSoundPlayer::Play(const QString& path, bool loop)
{
    // Stopping comes before the check, so a rejected file still silences the sound that was
    // playing.
    effect_.stop();
    if (!IsPlayableWave(path))
        return false;
    effect_.setSource(QUrl::fromLocalFile(path));
    effect_.setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect_.play();
    // Loading may still be under way here, so true means no error so far, not that sound is
    // already heard.
    return effect_.status() != QSoundEffect::Error;
}

void CSoundPlayer::Stop()
{
    effect_.stop();
}

bool CSoundPlayer::IsPlaying() const
{
    return effect_.isPlaying();
}

} // namespace nb
