#pragma once
// Plays wave files by name, asynchronously and optionally looping; a new
// sound replaces the one playing.
#include <QObject>
#include <QSoundEffect>
#include <QString>

namespace nb {

// True when the file is a readable RIFF/WAVE file with PCM data.
bool IsPlayableWave(const QString& path);

class CSoundPlayer final : public QObject {
public:
    CSoundPlayer();

    // False when the sound cannot be started (missing or unreadable file).
    bool Play(const QString& path, bool loop);
    void Stop();
    bool IsPlaying() const;

private:
    QSoundEffect effect_;
};

} // namespace nb
