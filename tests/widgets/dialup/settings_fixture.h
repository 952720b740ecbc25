#pragma once
// A program folder of the test's own with sound and skin folders, and a
// sound output that records what it was asked.
#include "gui/shell/hub_windows.h"
#include "core/settings/sound_out.h"
#include "temp_folder.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace nb::test {

class FakeSound final : public SoundOut {
public:
    bool Play(const std::string& path, bool loop) override {
        plays.push_back(path);
        looped = loop;
        return starts;
    }
    void StopAll() override { ++stops; }
    bool HasOutput() override { return output; }
    std::vector<std::string> plays;
    bool output = true;
    bool looped = false;
    bool starts = true;
    int stops = 0;
};

class SettingsFixture : public ::testing::Test {
protected:
    QString Dir() const { return QString::fromStdString(temp.path()); }
    // An empty file at `relative` inside the program folder.
    void Touch(const std::string& relative) const;
    // A usable skin folder: a copy of a shipped skin's four files.
    void CopySkin(const QString& shipped, const std::string& name) const;
    std::string Path(const std::string& relative) const { return temp / relative; }

    TempFolder temp;
    FakeSound sound;
    SheetValues values{"", "", "", 5, 3, true};
};

} // namespace nb::test
