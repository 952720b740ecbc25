#pragma once
// A main window on fakes, with its tables in a fresh folder and a small
// skin that holds every object the window uses.
#include "hub_fakes.h"

#include "core/store/store_worker.h"
#include "core/hub/activity_state.h"
#include "gui/shell/main_dlg.h"
#include "core/messages.h"
#include "core/store/db_table.h"
#include "gui/skin/message_box.h"
#include "gui/skin/skin_view.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nb::test {

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetUpProcessTables(dir_.path().toStdString());
        ui::SetMessageBoxHook([this](const QString& text, QMessageBox::Icon) {
            boxes.push_back(text);
            return QMessageBox::Ok;
        });
        settings.ring_path = "ring.wav";
        settings.sms_path = "sms.wav";
        settings.skin_path = "blue";
        settingsFile = dir_.filePath("settings.ini").toStdString();
        MakeWindow(QStringLiteral(NB_TEST_SKIN));
    }
    void TearDown() override {
        dlg.reset();
        EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30))) ;

        ui::SetMessageBoxHook(nullptr);
    }

    void MakeWindow(const QString& skinFile) {
        auto cardPtr = std::make_unique<FakeCard>();
        auto windowsPtr = std::make_unique<FakeWindows>();
        auto soundPtr = std::make_unique<FakeSound>();
        card = cardPtr.get();
        windows = windowsPtr.get();
        sound = soundPtr.get();
        CMainDlg::Parts parts;
        parts.card = std::move(cardPtr);
        parts.windows = std::move(windowsPtr);
        parts.sound = std::move(soundPtr);
        parts.clock = [this] { return now; };
        parts.settings = &settings;
        parts.settingsFile = settingsFile;
        parts.signalPollLimitMs = 200;
        dlg = std::make_unique<CMainDlg>(std::move(parts));
        dlg->ApplyMainSkin(skinFile);
    }

    // The start-up of a usable card: count, volume, idle; past the grace.
    void ReachIdle(int volume = 2) {
        dlg->StartMessageCount();
        dlg->ShowHomeScreen();
        dlg->StartMonitor();
        dlg->StartSignalPoll();
        dlg->AddTrayIcon();
        DeliverEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 0});
        Deliver(UM_VOLUME, 0, volume);
        ASSERT_EQ(dlg->activity(), kActivityIdle);
        now += 10;
        SettleStore();
    }
    // What the window handed to the store's worker is done and its answers shown.
    void SettleStore() {
        ASSERT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30)));
        QCoreApplication::sendPostedEvents();
    }

    LRESULT Deliver(UINT msg, WPARAM w = 0, LPARAM l = 0) { return dlg->HandleMessage(msg, w, l); }
    LRESULT DeliverEvent(UINT msg, const std::any& event) { return dlg->HandleEvent(msg, event); }
    void Ring(const char* callerText) {
        DeliverEvent(UM_RING, RingEvent{callerText ? callerText : ""});
        WaitForCallerName(*dlg);
    }
    void Report(const ActivityEvent& report) { DeliverEvent(UM_ACTIVITY, report); }
    void Pump() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    bool Shown(const char* object) const { return dlg->skin().IsVisible(QString::fromLatin1(object)); }
    QString Label(const char* object) const { return dlg->skin().LabelText(QString::fromLatin1(object)); }
    // Made on first use, as the window makes its pages when first needed.
    RecordingPage* Page(int number) const {
        dlg->pages().Get(number);
        return windows->page(number);
    }

    static int Rows(CDbTable& table) {
        EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30))) << "rows still being written";
        std::vector<ContactRecord> rows;
        int count = 0;
        table.LoadAll(rows, count);
        return count;
    }
    static std::vector<ContactRecord> AllRows(CDbTable& table) {
        EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30))) << "rows still being written";
        std::vector<ContactRecord> rows;
        int count = 0;
        table.LoadAll(rows, count);
        return rows;
    }

    QTemporaryDir dir_;
    std::int64_t now = 1000;
    Settings settings;
    std::string settingsFile;
    std::vector<QString> boxes;
    FakeCard* card = nullptr;
    FakeWindows* windows = nullptr;
    FakeSound* sound = nullptr;
    std::unique_ptr<CMainDlg> dlg;
};

} // namespace nb::test
