// Which desktops get English, and what the user reads with and without the
// English texts installed: a message box, a page's controls, the menus, a
// skin's label and the texts core code makes (dial errors, RUIM states).
#include "core/dialup/dial_errors.h"
#include "core/card/modem_port.h"
#include "gui/pages/call_page.h"
#include "core/card/ruim_check.h"
#include "gui/pages/sms_read_page.h"
#include "core/remote/desktop_notifier.h"
#include "gui/shell/remote_client.h"
#include "gui/shell/tray_menu.h"
#include "gui/skin/message_box.h"
#include "gui/settings/setting_skin_page.h"
#include "gui/shell/hub_windows.h"
#include "gui/skin/skin_look.h"
#include "gui/skin/skin_preview.h"
#include "translation_fixture.h"
#include "gui/skin/translation.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace nb::test {
namespace {

TEST(EnglishWanted, FollowsTheMessageLocaleAsGettextDoes) {
    struct Case {
        std::map<std::string, std::string> env;
        QLocale::Language system;
        bool english;
    };
    // Many rows set the system's language against the expected answer to show which side wins:
    // zh_CN on an English system gives false, en_US on a C system gives true. The system's
    // language is meant to count only when LC_ALL, LC_MESSAGES and LANG are all missing, as in the
    // last rows, where LANGUAGE alone changes nothing.
    const Case cases[] = {
        {{{"LANG", "en_US.UTF-8"}}, QLocale::C, true},
        {{{"LANG", "en"}}, QLocale::C, true},
        {{{"LANG", "en_GB@euro"}}, QLocale::C, true},
        {{{"LANG", "zh_CN.UTF-8"}}, QLocale::English, false},
        {{{"LANG", "C.UTF-8"}}, QLocale::English, false},
        {{{"LANG", "POSIX"}}, QLocale::C, false},
        {{{"LANG", "eo"}}, QLocale::C, false},  // Esperanto is not English
        {{{"LANG", "de_DE.UTF-8"}}, QLocale::C, false},
        // LC_ALL beats LC_MESSAGES beats LANG.
        {{{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, QLocale::C, false},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, QLocale::C, true},
        // LANGUAGE's first entry names the language, except under the C locale.
        {{{"LANGUAGE", "en_GB:zh_CN"}, {"LANG", "zh_CN.UTF-8"}}, QLocale::C, true},
        {{{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US.UTF-8"}}, QLocale::C, false},
        {{{"LANGUAGE", "en"}, {"LANG", "C"}}, QLocale::C, false},
        // No locale variable at all: the system's language.
        {{}, QLocale::English, true},
        {{}, QLocale::Chinese, false},
        {{{"LANGUAGE", "en"}}, QLocale::Chinese, false},
    };
    for (const Case& c : cases) {
        // The lookup reads the row's map and not the real environment, so the machine's own locale
        // cannot change the result. A variable the row lacks reads as an empty string.
        const auto variable = [&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        std::string shown;
        for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
        EXPECT_EQ(ui::WantsEnglish(variable, c.system), c.english) << shown << c.system;
    }
}

// Keeps a copy of each notice in place of putting it on the desktop.
struct KeptNotices final : DesktopNoticeSink {
    void Show(const DesktopNotice& notice) override { shown.push_back(notice); }
    std::vector<DesktopNotice> shown;
};

// The texts a user meets first, as each language shows them.
struct Seen {
    // The QString members are read from windows, menus and skins, the std::string ones from core
    // code. The test of the core texts alone relies on this divide.
    QString invalidNumberBox;
    QString nextButton;
    QString readPageCaption;
    QString trayFirst;
    QString skinLabel;
    std::string portError;
    std::string exitCodeError;
    std::string ruimLocked;
    std::string unreadNotice;
    std::string remoteComplaint;
};

// Builds each window and asks for each text anew, so the result is in whatever language is
// installed at the time of the call. The tests install their translator first and then call this;
// all of them compare the same set of texts.
Seen Look() {
    Seen seen;
    std::vector<QString> boxes;
    // The hook takes the text and answers OK, so Dial() does not stop at a modal box waiting for a
    // user.
    ui::SetMessageBoxHook([&](const QString& text, QMessageBox::Icon) {
        boxes.push_back(text);
        return QMessageBox::Ok;
    });
    CCallPage call(kNoWindow, TheModemPort());
    call.findChild<QLineEdit*>(QStringLiteral("1000"))->setText(QStringLiteral("+86"));  // '+' cannot be dialled
    call.Dial();
    // The hook refers to the local `boxes`, so it has to be taken off before this function
    // returns.
    ui::SetMessageBoxHook({});
    // With no box shown the text stays empty, and the comparison in the test fails instead of
    // front() being called on an empty list.
    seen.invalidNumberBox = boxes.empty() ? QString() : boxes.front();

    CSmsReadPage read(kNoWindow, TheModemPort());
    seen.nextButton = read.findChild<QPushButton*>(QStringLiteral("1010"))->text();
    seen.readPageCaption = read.accessibleName();
    seen.trayFirst = TrayMenuItems(false, false).front().text;
    QStringList faults;
    // The text goes in as Chinese, the way a skin file holds it. Any translation must happen while
    // the look is parsed, for the result is read straight from it.
    seen.skinLabel = ui::ParseSkinLook(QJsonObject{{QStringLiteral("text"), QStringLiteral("写短信")}}, faults).text;
    // The two codes take different ways: base + 7 has a sentence of its own, while base + 99 falls
    // to the general one, which names the code with the base taken off, 99.
    seen.portError = DialErrorText(kDialExitBase + 7);
    seen.exitCodeError = DialErrorText(kDialExitBase + 99);
    QueryResult locked;
    locked.status = 1;
    // The card's reply stays in English in both languages. What is compared is the status text the
    // program derives from it, not this string.
    locked.text = "PIN, RUIM had locked. Please input 4-digit PIN\r\n";
    seen.ruimLocked = ClassifyRuimState(locked).statusText.value_or("");

    KeptNotices notices;
    CDesktopNotifier notifier(&notices, [] { return true; }, [] { return false; });
    // The count goes into the sentence, so the 3 must turn up in the notice in either language.
    notifier.OnNewMessage(3);
    seen.unreadNotice = notices.shown.empty() ? std::string() : notices.shown.front().body;
    CommandLine dial;
    dial.remote = "dial";
    // The hyphen is not among 0-9 * # +, so the command answers with its complaint, which is read
    // back from `err`.
    dial.remoteArgs = {"10086-1"};
    std::ostringstream out, err;
    RunRemoteCommand(dial, out, err);
    seen.remoteComplaint = err.str();
    return seen;
}

TEST(ChineseTexts, WithoutTheTranslatorEveryTextStaysChineseExactly) {
    // Nothing is installed here, so the test also relies on no translator being left over from a
    // test that ran before it in the same process.
    const Seen seen = Look();
    EXPECT_EQ(seen.invalidNumberBox, QStringLiteral("无效的电话号码!"));
    EXPECT_EQ(seen.nextButton, QStringLiteral("下一条"));
    EXPECT_EQ(seen.readPageCaption, QStringLiteral("读取短信"));
    EXPECT_EQ(seen.trayFirst, QStringLiteral("发送短信"));
    EXPECT_EQ(seen.skinLabel, QStringLiteral("写短信"));
    EXPECT_EQ(seen.portError, "无法打开上网卡的端口。");
    EXPECT_EQ(seen.exitCodeError, "拨号程序异常退出（退出码 99）。");
    EXPECT_EQ(seen.ruimLocked, "RUIM卡已被锁定！");
    EXPECT_EQ(seen.unreadNotice, "RUIM卡上有 3 条未读短信");
    EXPECT_EQ(seen.remoteComplaint, "nb3150: 号码只能由 0-9 * # + 组成，最多32位\n");
}

using EnglishTexts = EnglishInstalled;

TEST_F(EnglishTexts, TheInstalledTranslatorTurnsWindowsMenusSkinsAndCoreTextsIntoEnglish) {
    ASSERT_TRUE(ui::InstallEnglishTexts());
    const Seen seen = Look();
    EXPECT_EQ(seen.invalidNumberBox, QStringLiteral("Invalid phone number!"));
    EXPECT_EQ(seen.nextButton, QStringLiteral("Next"));
    EXPECT_EQ(seen.readPageCaption, QStringLiteral("Read messages"));
    EXPECT_EQ(seen.trayFirst, QStringLiteral("Send message"));
    EXPECT_EQ(seen.skinLabel, QStringLiteral("Write SMS"));
    EXPECT_EQ(seen.portError, "The card's port cannot be opened.");
    EXPECT_EQ(seen.exitCodeError, "The dialler ended abnormally (exit code 99).");
    EXPECT_EQ(seen.ruimLocked, "The RUIM card is locked!");
    EXPECT_EQ(seen.unreadNotice, "3 unread messages on the RUIM card");
    // Only the sentence is translated; the "nb3150: " in front and the line break at the end are
    // the same in both languages.
    EXPECT_EQ(seen.remoteComplaint, "nb3150: a number may hold only 0-9 * # + and at most 32 of them\n");
}

// The command-line remote speaks before the program has an application.
TEST_F(EnglishTexts, TheCoreTextsAloneTurnOnlyTheCoresTextsIntoEnglish) {
    ASSERT_TRUE(ui::InstallEnglishCoreTexts());
    const Seen seen = Look();
    EXPECT_EQ(seen.portError, "The card's port cannot be opened.");
    EXPECT_EQ(seen.remoteComplaint, "nb3150: a number may hold only 0-9 * # + and at most 32 of them\n");
    // The other half of the check: a page's button keeps its Chinese text, because only the core
    // texts were installed.
    EXPECT_EQ(seen.nextButton, QStringLiteral("下一条"));
}

// The skin choice's picture shows the skin's own texts in the language the
// user reads, not the shipped Chinese picture.
TEST_F(EnglishTexts, TheSkinChoiceDrawsItsPictureInTheInstalledLanguage) {
    const QString skin = QStringLiteral(NB_SOURCE_DATA_DIR "/skin/经典/main.000");
    // Makes a new settings page on each call, so the picture is drawn in the language installed at
    // that moment. The same lambda thus serves before and after the translator goes in.
    const auto shown = [] {
        SheetValues values;
        values.skin = "经典";
        CSetting_Skin_page page(values, QStringLiteral(NB_SOURCE_DATA_DIR));
        page.Activate();
        // Comparing QImages takes the pixel format into account too, so the pixmap's image is
        // brought to a fixed one first.
        return page.findChild<QLabel*>(QStringLiteral("1080"))->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    };
    // Drawn before the translator is installed, at the size the page shows, so that the last
    // comparison sets pictures of like size side by side.
    const QImage drawnInChinese = ui::RenderSkinPreview(skin, shown().size());
    ASSERT_TRUE(ui::InstallEnglishTexts());
    const QImage english = shown();
    ASSERT_FALSE(english.isNull());
    EXPECT_EQ(english, ui::RenderSkinPreview(skin, english.size()));
    // Needed beside the check above: if the translator left the picture untouched, both sides
    // there would be Chinese and still equal.
    EXPECT_NE(english, drawnInChinese);
}

} // namespace
} // namespace nb::test
