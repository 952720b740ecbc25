#pragma once
// The main window's sounds: the looping ring tone and the message chime.
#include <string>

namespace nb {

class SoundOut {
public:
    virtual ~SoundOut() = default;
    // False when the sound could not be started.
    virtual bool Play(const std::string& path, bool loop) = 0;
    virtual void StopAll() = 0;
    // False where the computer has no sound output at all: no file plays.
    virtual bool HasOutput() { return true; }
};

} // namespace nb
