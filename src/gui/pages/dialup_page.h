#pragma once
// The dial-up page of the main window: the number and account fields, "拨号"
// and "断开", the status line and the connection's figures. The session
// decides everything; the page shows what it is told and carries out the
// waits, the prompt and the questions on the window thread.
#include "gui/pages/dial_prompt_dlg.h"
#include "core/dialup/dialup_links.h"
#include "core/dialup/dialup_session.h"
#include "core/hub/page.h"
#include "core/settings/settings_store.h"

#include <QCoreApplication>
#include <QFrame>
#include <QTimer>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nb {

class CLineLimitedLabel;

struct DialupPageSetup {
    HWND mainWindow = kNoWindow;
    DialupLinks links;
    // The running program's settings: the account, the device and the
    // low-signal values are read from them when they are needed.
    const Settings* settings = nullptr;
    QString pageSkinFile;  // the main skin file (its page style)
    QString subSkinFile;   // the secondary skin file, for the dialogs
    // Tests point these elsewhere.
    std::string sysfsRoot = "/sys";
    CNetRecorder::RowSink recordSink;  // called on the store's worker
    std::string usageFolder = ".";  // holds the db1.mdb of the usage rows and the cycle's usage
    DialupTimings timings;
};

class CDialupPage final : public QFrame,
                          public CPage,
                          public CDialupControl,
                          public CDialupRemote,
                          private DialupView {
    Q_DECLARE_TR_FUNCTIONS(CDialupPage)

public:
    static constexpr int kPlainWidth = 340;
    static constexpr int kPlainHeight = 280;

    CDialupPage(DialupPageSetup setup, QWidget* parent);
    ~CDialupPage() override;

    // CPage: the main window's messages go to the session.
    QWidget* Widget() override { return this; }
    HWND Handle() const override { return session_->handle(); }

    // CDialupControl
    bool Connected() const override { return session_->connected(); }
    void OnShow(std::function<void(bool)> shown) override;

    // CDialupRemote
    void PressDial() override { Dial(); }
    bool Dialling() const override { return session_->dialling(); }
    std::string StatusLine() const override { return statusText().toStdString(); }

    // "拨号" and "断开".
    void Dial();
    void HangUp();

    DialupSession& session() { return *session_; }
    CDialPromptDlg& prompt() { return prompt_; }
    QString statusText() const;

private:
    // DialupView
    void SetStatusText(const std::string& text) override;
    void ShowStatusLine(bool shown) override;
    void EnableButtons(bool dial, bool hangUp) override;
    void ShowFigures(const TrafficTexts& texts) override;
    void StartTickTimer() override { tick_.start(); }
    void StopTickTimer() override { tick_.stop(); }
    void SetWaitCursor(bool busy) override;
    void AskLowSignal(std::function<void(bool)> answered) override;
    void RunDialPrompt() override { prompt_.Open(); }
    void SetPromptText(const std::string& text) override;
    void EndDialPrompt() override { prompt_.End(); }
    void CloseMainWindow() override;
    void ShowAllowance(const std::string& remaining) override;
    void ShowReconnect(const std::string& countdown) override;

    void BuildControls();
    CardEntrySettings EntrySettings() const;
    bool Simulated() const { return !setup_.links.simulatedLinkRoot.empty(); }
    DialFields TypedFields() const;

    DialupPageSetup setup_;
    QLineEdit* number_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* dial_ = nullptr;
    QPushButton* hangUp_ = nullptr;
    CLineLimitedLabel* status_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* sent_ = nullptr;
    QLabel* sendRate_ = nullptr;
    QLabel* received_ = nullptr;
    QLabel* receiveRate_ = nullptr;
    QLabel* allowance_ = nullptr;
    QWidget* reconnectRow_ = nullptr;
    QLabel* reconnect_ = nullptr;
    QTimer tick_;
    bool waitCursor_ = false;
    CDialPromptDlg prompt_;
    std::unique_ptr<DialupSession> session_;
};

} // namespace nb
