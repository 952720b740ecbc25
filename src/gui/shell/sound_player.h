#pragma once
// Plays wave files by name, asynchronously and optionally looping; a new
// sound replaces the one playing. The sound module is loaded at the first
// sound worth playing; without it no sound plays and the debug channel
// hears why once.
#include "modules/sound_module.h"

#include <QString>
#include <memory>
#include <string>

namespace nb {

// True when the file is a readable RIFF/WAVE file with PCM data.
bool IsPlayableWave(const QString& path);

class CSoundPlayer final {
public:
    explicit CSoundPlayer(std::string modulePath);
    ~CSoundPlayer();

    // False when the sound cannot be started (missing or unreadable file,
    // no sound module).
    bool Play(const QString& path, bool loop);
    void Stop();
    bool IsPlaying() const;
    // False without a sound output device, or without the sound module.
    bool HasOutput();

private:
    SoundEffect* Effect();

    std::string modulePath_;
    std::unique_ptr<SoundEffect> effect_;
    bool tried_ = false;
};

} // namespace nb
