// The windows in English, where texts run longer than the Chinese ones:
// every shown button and one-line label gets the width its text asks for.
// Pictures of each go to the build folder for people to look at.
#include "gui/pages/low_signal_dlg.h"
#include "gui/lists/net_record_dlg.h"
#include "gui/settings/setting_sheet.h"
#include "gui/pages/speed_wnd.h"
#include "core/card/modem_port.h"
#include "gui/pages/call_page.h"
#include "gui/pages/incoming_call_page.h"
#include "core/hub/caller_pair.h"
#include "core/message_events.h"
#include "core/messages.h"
#include "gui/pages/sms_read_page.h"
#include "gui/pages/sms_send_page.h"
#include "gui/shell/about_dlg.h"
#include "gui/pages/history_chooser_page.h"
#include "gui/pages/pin_dlg.h"
#include "core/settings/sound_out.h"
#include "gui/lists/contact_dlg.h"
#include "gui/lists/conversations_dlg.h"
#include "gui/lists/import_preview_dlg.h"
#include "core/store/db_table.h"
#include "gui/lists/phone_book_dlg.h"
#include "gui/skin/skin_view.h"
#include "translation_fixture.h"
#include "gui/skin/translation.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace nb::test {
namespace {

// Stands in for the sound output: each Play reports success and nothing is heard, so the settings
// window can be built on a machine with no audio.
struct NoSound final : SoundOut {
    bool Play(const std::string&, bool) override { return true; }
    void StopAll() override {}
};

// A card that gives fixed answers, -1 to any PIN and 3 attempts, so the PIN window opens without a
// modem.
struct NoCard final : PinCard {
    int VerifyPin(const std::string&) override { return -1; }
    int QueryPinAttempts() override { return 3; }
};

class EnglishWindows : public EnglishInstalled {
protected:
    void SetUp() override {
        // The texts go in before a test body builds its windows, so the windows are made with
        // English in place. The tables get the temporary folder, which keeps the records a test
        // adds away from the user's own data.
        ASSERT_TRUE(ui::InstallEnglishTexts());
        ASSERT_TRUE(folder.isValid());
        SetUpProcessTables(folder.path().toStdString());
    }

    // `window` shown as the user sees it, its texts measured, its picture kept.
    static void Check(QWidget& window, const char* name) {
        window.show();
        // A page inside the skin view is not on screen until its top-level window is. For a dialog
        // window() is the dialog itself, and the second show changes nothing.
        window.window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window()));
        // Lets pending layout and resize events run, so the widths measured below are the final
        // ones.
        QApplication::processEvents();
        for (QWidget* w : window.findChildren<QWidget*>()) {
            // Controls hidden within the window are left out: the user does not see them, and a
            // layout need not have given them a size.
            if (!w->isVisibleTo(&window)) continue;
            const std::string what = std::string(name) + " " + w->objectName().toStdString() + " ";
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << what << button->text().toStdString();
            }
            // A wrapping label may be narrower than its text and grow downwards, so width says
            // nothing about it. The pages test checks the height of two such labels by hand.
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << what << label->text().toStdString();
            }
            if (auto* header = qobject_cast<QHeaderView*>(w); header && header->orientation() == Qt::Horizontal) {
                for (int c = 0; c < header->count(); ++c) {
                    const QString text = header->model()->headerData(c, Qt::Horizontal).toString();
                    // Eight pixels are asked for beyond the bare text: a heading 50 pixels wide
                    // needs a section of at least 58.
                    EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(text) + 8)
                        << what << text.toStdString();
                }
            }
        }
        QDir().mkpath(QStringLiteral(NB_SCREENSHOT_DIR));
        EXPECT_TRUE(window.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/en_%1.png").arg(QLatin1String(name))));
    }

    QTemporaryDir folder;
};

// The pages inside the page frame of the first shipped skin, as the main window holds them.
TEST_F(EnglishWindows, PagesFitTheSkinsPageFrame) {
    // value(0) gives an empty name when the folder holds no skins, where indexing would be out of
    // range; the loading check below then has to catch it.
    const QString skin = QDir(QStringLiteral(NB_SOURCE_DATA_DIR "/skin")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    const QString skinFile = QStringLiteral(NB_SOURCE_DATA_DIR "/skin/%1/main.000").arg(skin);
    ui::SkinView view;
    ASSERT_TRUE(view.LoadSkinFile(skinFile));
    ASSERT_TRUE(view.ApplyForm(QStringLiteral("CDMA_MAIN")));
    const QRect frame = view.ObjectRect(QStringLiteral("back3_s"));
    ASSERT_FALSE(frame.isEmpty());

    // The pages are children of the view but live on the stack after it, so they are destroyed
    // first and the view never deletes them.
    CSmsSendPage send(kNoWindow, TheModemPort(), skinFile, &view);
    CSmsReadPage read(kNoWindow, TheModemPort(), skinFile, &view);
    CCallPage call(kNoWindow, TheModemPort(), skinFile, &view);
    CIncomingCallPage incoming(kNoWindow, TheModemPort(), skinFile, &view);
    const std::pair<QWidget*, const char*> pages[] = {
        {&send, "send"}, {&read, "read"}, {&call, "call"}, {&incoming, "incoming"}};
    // A stranger's call, through: the button that keeps the number and the
    // longest progress text are shown.
    CallerPair stranger{"", "13912345678"};
    // The order matters: the first event brings the call with its empty name, the second reports
    // the answer as connected. Both come before Check, so the page is measured in this state.
    incoming.HandleEvent(UM_ANSWER, stranger);
    incoming.HandleEvent(UM_ANSWER_RESULT, CallEvent{CallStep::Connected});
    for (const auto& [page, name] : pages) {
        page->move(frame.topLeft());
        Check(*page, name);
        // All four pages are moved to the same corner of the frame; one left showing would overlap
        // the next.
        page->hide();
    }
    // The progress has its own line, whole, clear of the duration.
    auto* progress = incoming.findChild<QLabel*>(QStringLiteral("1005"));
    auto* duration = incoming.findChild<QWidget*>(QStringLiteral("1008"));
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(duration, nullptr);
    EXPECT_FALSE(progress->text().isEmpty());
    // heightForWidth gives the height the text needs once wrapped at the label's present width. A
    // label lower than that would cut off its last line.
    EXPECT_GE(progress->height(), progress->heightForWidth(progress->width()));
    EXPECT_FALSE(progress->geometry().intersects(duration->geometry()));
    // A read's longest failure, the system's reason with it, is read whole
    // on the page, not cut off at its bottom.
    auto* reason = read.findChild<QLabel*>(QStringLiteral("1005"));
    ASSERT_NE(reason, nullptr);
    reason->setText(QStringLiteral("The message was not read and is still on the RUIM: the holding file cannot be "
                                   "written (No space left on device)"));
    read.show();
    QApplication::processEvents();
    EXPECT_GE(reason->height(), reason->heightForWidth(reason->width()));
    // The label's bottom edge is mapped into the page's coordinates, since its own geometry is
    // relative to its direct parent, which need not be the page.
    EXPECT_LE(reason->mapTo(&read, QPoint(0, reason->height())).y(), read.height());
    read.hide();
    CHistoryChooserPage chooser;
    Check(chooser, "chooser");
}

TEST_F(EnglishWindows, DialogsGiveTheirTextsRoom) {
    // Declared before the sheet that is given it, so it outlives the sheet.
    NoSound sound;
    CSetting_sheet sheet(SheetValues{}, sound, QString::fromUtf8(NB_SOURCE_DATA_DIR));
    Check(sheet, "settings");
    CPhoneBookDlg book(kNoWindow, {});
    Check(book, "phonebook");
    // A skin's larger font and padding in the headings.
    for (const char* skin : {"经典", "夜色"}) {
        CPhoneBookDlg skinned(kNoWindow, {},
                              QStringLiteral(NB_SOURCE_DATA_DIR "/skin/") + QString::fromUtf8(skin) + QStringLiteral("/sub.000"));
        // Picks an ASCII name for the picture from the first UTF-8 byte of the skin's name: 经
        // begins with E7 and gives phonebook_classic, 夜 begins with E5 and gives phonebook_night.
        // A further skin in the list would also be saved as phonebook_night, over that picture.
        Check(skinned, skin[0] == '\xe7' ? "phonebook_classic" : "phonebook_night");
    }
    CContactDlg contact;
    Check(contact, "contact");
    CPinDlg pin(std::make_shared<NoCard>());
    Check(pin, "pin");
    CAboutDlg about;
    Check(about, "about");
    CLowSignalDlg lowSignal;
    Check(lowSignal, "lowsignal");
    CNetRecordDlg records(kNoWindow, {}, {}, folder.path().toStdString());
    // The records are loaded while the event loop runs, so the window is measured only once
    // Loading() turns false. A load that takes over 30 seconds fails the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !records.Loading(); }, 30000));
    Check(records, "netrecords");
    CSpeedWnd speed;
    Check(speed, "speed");
    // Two records with one number and one time, marked (1/2) and (2/2), as a long message arrives
    // in parts. Only Notes changes between the two calls. They go into the process-wide table
    // before the window is made, so it has a conversation to show.
    ContactRecord stranger;
    stranger.MobilePhone = "13912345678";
    stranger.Notes = "(1/2)See you at ";
    stranger.SmsTime = "2003-09-29,14:05";
    std::string key;
    SmsGetTable.AddRecord(stranger, key);
    stranger.Notes = "(2/2)the gate.";
    SmsGetTable.AddRecord(stranger, key);
    CConversationsDlg conversations(kNoWindow, {});
    conversations.ShowNumber("13912345678");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !conversations.Loading(); }, 30000));
    Check(conversations, "conversations");
    ImportPlan plan;
    // Two new entries, one match and one refused card, so the preview has something of each kind
    // to put into words.
    plan.fresh.resize(2);
    plan.matches.resize(1);
    CImportPreviewDlg preview(plan, {{3, CardRefusal::WrongColumns}});
    Check(preview, "import_preview");
}

} // namespace
} // namespace nb::test
