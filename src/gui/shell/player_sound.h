#pragma once
// The main window's sounds through the desktop's sound output.
#include "core/platform/module_loader.h"
#include "core/settings/sound_out.h"
#include "gui/shell/sound_player.h"


namespace nb {

class CPlayerSound final : public SoundOut {
public:
    bool Play(const std::string& path, bool loop) override {
        return !path.empty() && player_.Play(QString::fromStdString(path), loop);
    }
    void StopAll() override { player_.Stop(); }
    bool HasOutput() override { return player_.HasOutput(); }

private:
    CSoundPlayer player_{ModuleBesideProgram(kSoundModuleFile)};
};

} // namespace nb
