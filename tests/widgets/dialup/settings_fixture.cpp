/*
 * Builds the files and skin folders the settings tests work on, all of them below the fixture's
 * temporary folder.
 */
#include "settings_fixture.h"

#include "widget_fixture.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>

namespace nb::test {

void SettingsFixture::Touch(const std::string& relative) const {
    const std::filesystem::path file = temp / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream{file};
}

void SettingsFixture::CopySkin(const QString& shipped, const std::string& name) const {
    const QString folder = QString::fromStdString(temp / ("skin/" + name));
    ASSERT_TRUE(QDir().mkpath(folder));
    // QFile::copy refuses to overwrite, so a second skin under the same name fails the assertion.
    for (const char* file : {"main.000", "sub.000", "OutLine.bmp", "tip.txt"})
        ASSERT_TRUE(QFile::copy(ShippedSkinFile(shipped, file), folder + QLatin1Char('/') + QLatin1String(file)));
}

} // namespace nb::test
