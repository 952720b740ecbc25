#pragma once
// Which files of a sound folder the ring page offers, and how it names them.
#include <QString>

namespace nb {

// True when the text after the first "." of the name is exactly "wav",
// "WAV", "mid" or "MID" (so "my.tone.wav" and "tone.Wav" are not offered).
bool IsOfferedSoundFile(const QString& fileName);
// The text between the last "/" and the last "."; empty without a ".".
QString SoundDisplayName(const QString& path);

} // namespace nb
