// The sound module: the multimedia library is mapped only once it is loaded.
#include "modules/sound_module.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

namespace nb {
namespace {

class QtSoundEffect final : public SoundEffect {
public:
    bool Play(const std::string& path, bool loop) override
    {
        // A sound still playing is cut off first, since one effect object serves every call.
        effect_.stop();
        effect_.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
        effect_.setLoopCount(loop ? QSoundEffect::Infinite : 1);
        effect_.play();
        // Loading may still be under way here, so true means no error so far, not that sound is
        // heard.
        return effect_.status() != QSoundEffect::Error;
    }
    void Stop() override { effect_.stop(); }
    bool IsPlaying() const override { return effect_.isPlaying(); }
    bool HasOutput() const override { return !QMediaDevices::audioOutputs().isEmpty(); }

private:
    QSoundEffect effect_;
};

} // namespace
} // namespace nb

// C linkage keeps the name unmangled for lookup at run time; the caller owns the object.
extern "C" __attribute__((visibility("default"))) nb::SoundEffect* nb_make_sound_effect()
{
    return new nb::QtSoundEffect;
}
