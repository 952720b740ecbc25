#pragma once
// What the sound module offers: wave files played on the desktop's sound
// output, asynchronously and optionally looping; a new sound replaces the
// one playing.
#include <string>

namespace nb {

class SoundEffect {
public:
    virtual ~SoundEffect() = default;
    // False when the sound cannot be started.
    virtual bool Play(const std::string& path, bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // False where the computer has no sound output device at all.
    virtual bool HasOutput() const = 0;
};

inline constexpr const char* kSoundModuleFile = "nb3150-sound.so";
inline constexpr const char* kMakeSoundEffectSymbol = "nb_make_sound_effect";
using MakeSoundEffect = SoundEffect* ();

} // namespace nb
