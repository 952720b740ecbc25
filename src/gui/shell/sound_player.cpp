/*
 * Checks a wave file by its leading chunks and plays it through an effect object from a module
 * loaded on demand. Play and HasOutput get that object from Effect, which tries to load it once
 * and keeps the outcome. Stop and IsPlaying look at effect_ directly, so they do not load the
 * module.
 */
#include "gui/shell/sound_player.h"

#include "core/platform/debug.h"
#include "core/platform/module_loader.h"
#include "gui/shell/regular_file_qt.h"

#include <QBuffer>
#include <QtEndian>

namespace nb {

bool IsPlayableWave(const QString& path)
{
    // Only the chunks up to "data" are looked at; they come first.
    constexpr qint64 kHeaderBytes = 64 * 1024;
    if (path.isEmpty())
        return false;
    const std::optional<QByteArray> read = ReadRegularFileBytes(path, kHeaderBytes, nullptr, /*firstPart=*/true);
    if (!read)
        return false;
    QBuffer file;
    file.setData(*read);
    file.open(QIODevice::ReadOnly);
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return false;
    // Past the bytes read there is nothing to look at.
    const auto skipTo = [&file](qint64 pos) { return pos <= file.size() && file.seek(pos); };
    // Walk the chunks: a "fmt " chunk with PCM (1) or float (3) data, then "data".
    bool pcm = false;
    // Each pass reads an eight-byte chunk header, so the walk moves forward and ends at "data" or
    // where the bytes run out.
    for (;;) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return false;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const QByteArray id = chunk.left(4);
        // A "data" chunk that comes before any accepted "fmt " chunk, or is empty, makes the file
        // unplayable.
        if (id == "data")
            return pcm && size > 0;
        if (id == "fmt ") {
            const QByteArray format = file.read(qMin<quint32>(size, 64));
            if (format.size() < 16)
                return false;
            const quint16 tag = qFromLittleEndian<quint16>(format.constData());
            pcm = tag == 1 || tag == 3 || tag == 0xFFFE;
            // Goes back to the start of the chunk's body, then over its whole length plus the pad
            // byte of an odd size. A body at 20 with size 18 leads to 38; with size 19 it leads to
            // 40.
            if (!skipTo(file.pos() - format.size() + size + (size & 1)))
                return false;
            continue;
        }
        if (!skipTo(file.pos() + size + (size & 1)))
            return false;
    }
}

CSoundPlayer::CSoundPlayer(std::string modulePath)
    : modulePath_(std::move(modulePath))
{
}

CSoundPlayer::~CSoundPlayer() = default;

SoundEffect* CSoundPlayer::Effect()
{
    if (tried_)
        return effect_.get();
    // Set before the attempt, so a missing module is neither looked for nor logged again at the
    // next sound.
    tried_ = true;
    std::string error;
    auto* make = reinterpret_cast<MakeSoundEffect*>(ModuleSymbol(modulePath_, kMakeSoundEffectSymbol, error));
    if (make)
        effect_.reset(make());
    else
        DebugOut("sound: " + error);
    return effect_.get();
}

bool CSoundPlayer::Play(const QString& path, bool loop)
{
    // Comes before the checks, so even a path that cannot be played silences the current sound.
    Stop();
    if (!IsPlayableWave(path))
        return false;
    SoundEffect* effect = Effect();
    return effect && effect->Play(path.toStdString(), loop);
}

void CSoundPlayer::Stop()
{
    if (effect_)
        effect_->Stop();
}

bool CSoundPlayer::IsPlaying() const
{
    return effect_ && effect_->IsPlaying();
}

bool CSoundPlayer::HasOutput()
{
    SoundEffect* effect = Effect();
    return effect && effect->HasOutput();
}

} // namespace nb
