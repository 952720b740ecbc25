#include "gui/shell/startup_sequence.h"

#include "core/card/at_probe.h"
#include "core/card/ruim_check.h"
#include "core/card/signal_history.h"
#include "core/card/simple_command.h"
#include "gui/shell/card_pin.h"
#include "core/card/card_port_name.h"
#include "gui/shell/main_dlg.h"
#include "core/messages.h"
#include "gui/pages/pin_dlg.h"
#include "gui/shell/splash_dlg.h"
#include "gui/testhooks/test_hooks.h"
#include "gui/skin/message_box.h"
#include "gui/skin/skin_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <sqlite3.h>

namespace nb {
namespace {

constexpr auto kCommandLimit = std::chrono::milliseconds(5000);
constexpr int kOldestSqlite = 3007000;  // 3.7: write-ahead logging

constexpr auto kPaintEvery = std::chrono::milliseconds(20);

// Keeps the splash painted while the UI thread waits; input waits for the
// window to be ready.
void PaintPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); }

} // namespace

bool CStartupSequence::RunChore() {
    if (chores_.empty()) return false;
    const std::function<void()> chore = std::move(chores_.front());
    chores_.pop_front();
    chore();
    return true;
}

void CStartupSequence::FinishChores() {
    while (RunChore()) PaintPending();
}

bool CStartupSequence::WaitKeepingPainted(Worker& worker, std::chrono::milliseconds limit, Meanwhile meanwhile) {
    QElapsedTimer clock;
    clock.start();
    const bool chores = meanwhile == Meanwhile::Chores;
    while (!worker.WaitFor(chores && !chores_.empty() ? std::chrono::milliseconds(0) : kPaintEvery)) {
        if (chores) RunChore();
        PaintPending();
        if (limit.count() > 0 && clock.elapsed() >= limit.count()) return false;
    }
    return true;
}

void CStartupSequence::PauseKeepingPainted(std::chrono::milliseconds length) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < length.count()) {
        const bool busy = RunChore();
        PaintPending();
        const qint64 left = length.count() - clock.elapsed();
        if (!busy && left > 0) QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kPaintEvery.count(), left)));
    }
}

CStartupSequence::CStartupSequence(StartupConfig config, CMainDlg& dlg, Settings& settings,
                                   CModemPort& port)
    : config_(std::move(config)), dlg_(dlg), settings_(settings), port_(port) {}

CStartupSequence::~CStartupSequence() = default;

std::optional<int> CStartupSequence::Run() {
    dlg_.DeferMessages(true);
    splash_ = std::make_unique<CSplashDlg>();
    splash_->show();
    PaintPending();
    testhooks::Event("splash");
    const std::optional<int> fatal = Steps();
    splash_.reset();
    dlg_.DeferMessages(false);
    return fatal;
}

void CStartupSequence::SplashStep(int index) {
    if (splash_) SendMessage(splash_->handle(), UM_SPLASH_STEP, 0, index);
    PaintPending();
}

int CStartupSequence::Fatal(const QString& text) {
    splash_.reset();
    ui::MessageBox(nullptr, text);
    return -1;
}

std::optional<int> CStartupSequence::Steps() {
    SplashStep(0);
    CPortFinder finder(config_.finder);
    std::string& portName = CardPortName();
    portName.clear();
    if (!finder.FindPortName(portName)) return Fatal(tr("请检查设备是否连接到计算机"));
    std::string friendlyName;
    if (!finder.FindCardNames(portName, friendlyName)) return Fatal(tr("RAS网络错误"));

    if (!LoadSettings(config_.settingsFile, config_.programDir, settings_))
        return Fatal(tr("程序的注册表被破坏！"));
    // The modem's name as found now is the one the dial-up entry must use.
    settings_.DeviceName = friendlyName;
    TheSignalHistory().Fill(settings_.MinSignalVar);
    SplashStep(9);

    if (!CheckDatabaseLibrary()) {
        if (sqlite3_libversion_number() < kOldestSqlite)
            return Fatal(tr("安装的ADO版本太低！请重新安装高于2.5版本的ADO！"));
        return Fatal(tr("ADO没有被正常安装或被破坏！"));
    }
    if (!CheckSkins()) return Fatal(tr("皮肤控件没有被正常安装或被破坏！"));

    SplashStep(1);
    dlg_.ApplyMainSkin(QString::fromStdString(settings_.main_skin_file));
    // The first frame's fonts and images are made while the card answers;
    // the pages and the speed window when they are first needed.
    chores_.push_back([this] { dlg_.skin().PrepareDrawing(); });

    SplashStep(2);
    if (config_.clearLeftoverConnections && !config_.clearLeftoverConnections()) return -1;
    SplashStep(3);
    SplashStep(4);

    if (!port_.Open(portName)) {
        // Refused for want of rights: say which group gives them.
        const int why = port_.LastOpenError();
        if (why == EACCES || why == EPERM)
            return Fatal(tr("通信端口不能正确配置！请重新启动操作系统\n"
                            "没有使用上网卡端口的权限：请把当前用户加入 dialout 组"
                            "（sudo adduser $USER dialout），重新登录后再试。"));
        return Fatal(tr("通信端口不能正确配置！请重新启动操作系统"));
    }
    port_.SetNotifyWindow(dlg_.handle());
    SplashStep(5);

    const int card = CheckCard();
    if (card < 0) return -1;
    if (card == 0) {
        FinishChores();
        dlg_.EnterNoCard();
        return std::nullopt;
    }
    InitialCommands();
    FinishChores();
    SplashStep(6);
    dlg_.StartMessageCount();
    dlg_.ShowHomeScreen();
    SplashStep(7);
    dlg_.StartMonitor();
    dlg_.StartSignalPoll();
    dlg_.AddTrayIcon();
    dlg_.setFocus();
    return std::nullopt;
}

bool CStartupSequence::CheckDatabaseLibrary() {
    if (sqlite3_libversion_number() < kOldestSqlite) return false;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool usable = rc == SQLITE_OK &&
                        sqlite3_exec(db, "CREATE TABLE t(x); DROP TABLE t;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return usable;
}

bool CStartupSequence::CheckSkins() const {
    // The skins are the installation's; one that is unreadable later
    // still leaves a plain window, but no skin at all means a broken install.
    const QDir skins(QDir(QString::fromStdString(config_.programDir)).filePath(QStringLiteral("skin")));
    for (const QString& name : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo(skins.filePath(name + QStringLiteral("/main.000"))).isReadable()) return true;
    return false;
}

int CStartupSequence::CheckCard() {
    CAtProbe probe(port_);
    probe.Init(dlg_.handle());
    bool answered = false;
    for (int attempt = 0; attempt < config_.probeAttempts && !answered; ++attempt) {
        if (attempt > 0) PauseKeepingPainted(config_.probePause);
        Worker run = probe.StartProbe();
        if (!run.Started()) {
            Fatal(tr("程序内部出错，退出！"));
            return -1;
        }
        WaitKeepingPainted(run, std::chrono::milliseconds(0));
        answered = probe.result() == 1;
    }
    if (!answered) {
        dlg_.SetStatusText(tr("通信端口不能使用！").toStdString());
        return 0;
    }

    RuimCheck ruim;
    Worker query = Worker::Start([this, &ruim] { ruim = CheckRuim(port_); });
    if (!query.Started()) {
        Fatal(tr("程序内部出错，退出！"));
        return -1;
    }
    WaitKeepingPainted(query, std::chrono::milliseconds(0));
    query.Join();
    if (ruim.statusText) dlg_.SetStatusText(*ruim.statusText);
    switch (ruim.result) {
    case kRuimUsable:
        return 1;
    case kRuimLocked: {
        CCardPin pin(port_);
        CPinDlg dialog(pin, QString::fromStdString(settings_.sub_skin_file));
        testhooks::AnswerPinDialog(dialog);
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    }
    case kRuimInternalError:
        Fatal(tr("程序内部出错，退出！"));
        return -1;
    default:
        return 0;
    }
}

void CStartupSequence::InitialCommands() {
    TransactionTiming timing = CSimpleCommand::kTiming;
    if (!config_.commandPauses) timing.pause = std::chrono::milliseconds(0);
    CSimpleCommand command(port_, timing);
    command.Init(dlg_.handle());
    for (const char* text : {"AT+CTA=0", "AT+SCT=0"}) {
        command.SetCommand(text);
        Worker run = command.StartThread();
        // The command pauses before it looks for its answer: time for the chores.
        if (!WaitKeepingPainted(run, kCommandLimit, Meanwhile::Chores)) {
            command.Cancel();
            run.Detach();
        }
    }
}

} // namespace nb
