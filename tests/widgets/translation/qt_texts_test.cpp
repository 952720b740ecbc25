// Qt's own texts (a file dialog's, a button box's) in the program's
// language, and the shipped skins' descriptions and tones in English.
#include "gui/shell/simulate_menu.h"
#include "translation_fixture.h"
#include "gui/skin/skin_tip.h"
#include "gui/skin/translation.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace nb::test {
namespace {

class QtTexts : public EnglishInstalled {};

// A new box is built on each call, so the text read back comes from the translators installed at
// that moment.
QString CancelButtonText() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

TEST_F(QtTexts, QtsOwnButtonsSpeakTheProgramsLanguage) {
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel")) << "Qt's own texts before any are installed";
    if (!ui::InstallQtTexts(false)) GTEST_SKIP() << "qt6-translations-l10n is not installed";
    EXPECT_EQ(CancelButtonText(), QStringLiteral("取消"));
    // Called by hand to delete the application's translators, so that the English check does not
    // read a leftover Chinese text. The framework calls it again after the test, when it removes
    // whatever was installed since.
    TearDown();
    EXPECT_TRUE(ui::InstallQtTexts(true)) << "English is Qt's own";
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));
}

TEST_F(QtTexts, ShippedSkinDescriptionsAndTonesReadInEnglish) {
    ASSERT_TRUE(ui::InstallEnglishTexts());
    for (const QString& skin : QDir(QStringLiteral(NB_SOURCE_DATA_DIR "/skin")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto tip = ui::ReadSkinTip(QStringLiteral(NB_SOURCE_DATA_DIR "/skin/") + skin + QStringLiteral("/tip.txt"));
        // Fatal, because the tip is dereferenced on the next lines.
        ASSERT_TRUE(tip) << skin.toStdString();
        const QString english = ui::SkinText(tip->trimmed());
        // A text that comes back unchanged counts as one without an English form.
        EXPECT_NE(english, tip->trimmed()) << skin.toStdString();
        // U+3002 is the ideographic full stop, a sign that a Chinese sentence is left in the
        // result.
        EXPECT_FALSE(english.contains(QChar(0x3002))) << english.toStdString();
        EXPECT_NE(ui::SkinText(skin), skin) << "the skin's name too";
    }
    for (const char* folder : {"/sound/ring", "/sound/sms"}) {
        for (const QFileInfo& tone : QDir(QStringLiteral(NB_SOURCE_DATA_DIR) + QString::fromLatin1(folder))
                                         .entryInfoList({QStringLiteral("*.wav")})) {
            EXPECT_NE(ui::SoundText(tone.completeBaseName()), tone.completeBaseName()) << tone.fileName().toStdString();
        }
    }
    EXPECT_TRUE(ui::EnglishInstalled());
    // The simulate menu too.
    const std::vector<TrayMenuItem> items = SimulateMenuItems(true);
    // Fatal, since items 1 and 2 are read by index below and a shorter list would be read past its
    // end.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[1].text, QStringLiteral("Simulate"));
    EXPECT_EQ(items[2].text, QStringLiteral("Call from a phone book contact"));
}

} // namespace
} // namespace nb::test
