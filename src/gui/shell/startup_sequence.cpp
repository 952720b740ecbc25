#include "gui/shell/startup_sequence.h"

#include "gui/shell/qt_dispatcher.h"
#include "core/card/signal_history.h"
#include "gui/shell/card_pin.h"
#include "core/card/card_port_name.h"
#include "gui/shell/main_dlg.h"
#include "core/messages.h"
#include "gui/pages/pin_dlg.h"
#include "gui/shell/splash_dlg.h"
#include "gui/testhooks/test_hooks.h"
#include "gui/skin/message_box.h"
#include "gui/skin/skin_view.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <iterator>
#include <utility>
#include <sqlite3.h>

namespace nb {
namespace {

constexpr auto kCommandLimit = std::chrono::milliseconds(5000);
constexpr int kOldestSqlite = 3007000;  // 3.7: write-ahead logging
constexpr std::chrono::milliseconds kNextTurn{0};
constexpr const char* kInitialCommands[] = {"AT+CTA=0", "AT+SCT=0"};

} // namespace

CStartupSequence::CStartupSequence(StartupConfig config, CMainDlg& dlg, Settings& settings,
                                   CModemPort& port)
    : config_(std::move(config)), dlg_(dlg), settings_(settings), port_(port), steps_(QtDispatcher::Instance()) {}

CStartupSequence::~CStartupSequence() = default;

void CStartupSequence::Start(Finished finished) {
    finished_ = std::move(finished);
    dlg_.DeferMessages(true);
    splash_ = std::make_unique<CSplashDlg>();
    splash_->show();
    // The splash is painted before the first step begins.
    steps_.After(kNextTurn, [this] {
        testhooks::Event("splash");
        FirstSteps();
    });
}

void CStartupSequence::Finish(std::optional<int> fatal) {
    FinishChores();
    splash_.reset();
    dlg_.DeferMessages(false);
    if (Finished finished = std::exchange(finished_, nullptr)) finished(fatal);
}

void CStartupSequence::SplashStep(int index) {
    if (!splash_) return;
    SendMessage(splash_->handle(), UM_SPLASH_STEP, 0, index);
    // The steps between two of these are work, not waits: shown as they come.
    splash_->repaint();
}

int CStartupSequence::Fatal(const QString& text) {
    splash_.reset();
    ui::MessageBox(nullptr, text);
    return -1;
}

void CStartupSequence::FirstSteps() {
    const auto fatal = [this](const QString& text) { Finish(Fatal(text)); };
    SplashStep(0);
    CPortFinder finder(config_.finder);
    std::string& portName = CardPortName();
    portName.clear();
    if (!finder.FindPortName(portName)) return fatal(tr("请检查设备是否连接到计算机"));
    std::string friendlyName;
    if (!finder.FindCardNames(portName, friendlyName)) return fatal(tr("RAS网络错误"));

    if (!LoadSettings(config_.settingsFile, config_.programDir, settings_))
        return fatal(tr("程序的注册表被破坏！"));
    // The modem's name as found now is the one the dial-up entry must use.
    settings_.DeviceName = friendlyName;
    TheSignalHistory().Fill(settings_.MinSignalVar);
    SplashStep(9);

    if (!CheckDatabaseLibrary()) {
        if (sqlite3_libversion_number() < kOldestSqlite)
            return fatal(tr("安装的ADO版本太低！请重新安装高于2.5版本的ADO！"));
        return fatal(tr("ADO没有被正常安装或被破坏！"));
    }
    if (!CheckSkins()) return fatal(tr("皮肤控件没有被正常安装或被破坏！"));

    SplashStep(1);
    dlg_.ApplyMainSkin(QString::fromStdString(settings_.main_skin_file), ui::SkinView::ImageCheck::Later);
    // The first frame's fonts and images are made while the card answers,
    // then the images of the states not shown yet; the pages and the speed
    // window when they are first needed.
    dlg_.skin().PrerenderImages();
    for (std::function<void()>& step : dlg_.skin().DrawingPreparations()) chores_.push_back(std::move(step));
    chores_.push_back([this] { dlg_.skin().CheckImages(); });

    SplashStep(2);
    // A port pppd still holds is busy, and a card still hanging up would
    // leave the first probe unanswered.
    if (!config_.clearLeftoverConnections) return OpenPort();
    if (!config_.clearLeftoverConnections(steps_, [this] { OpenPort(); })) return Finish(-1);
    DoChoresMeanwhile();
}

void CStartupSequence::OpenPort() {
    const auto fatal = [this](const QString& text) { Finish(Fatal(text)); };
    SplashStep(3);
    SplashStep(4);

    const std::string& portName = CardPortName();
    if (!port_.Open(portName)) {
        // Refused for want of rights: say which group gives them.
        const int why = port_.LastOpenError();
        if (why == EACCES || why == EPERM)
            return fatal(tr("通信端口不能正确配置！请重新启动操作系统\n"
                            "没有使用上网卡端口的权限：请把当前用户加入 dialout 组"
                            "（sudo adduser $USER dialout），重新登录后再试。"));
        // Held by another program, or by the lock file a dead one left.
        if (why == EBUSY)
            return fatal(tr("通信端口不能正确配置！请重新启动操作系统\n"
                            "上网卡端口正被其他程序使用（例如 minicom 或 pppd），或者锁文件夹 /var/lock 中"
                            "留有它的旧锁文件：请关闭那个程序（或请管理员删除旧锁文件）后再试。"));
        return fatal(tr("通信端口不能正确配置！请重新启动操作系统"));
    }
    port_.SetNotifyWindow(dlg_.handle());
    SplashStep(5);
    CheckCard([this](int card) { OnCardChecked(card); });
}

void CStartupSequence::OnCardChecked(int card) {
    if (card < 0) return Finish(-1);
    if (card == 0) {
        FinishChores();
        dlg_.EnterNoCard();
        return Finish(std::nullopt);
    }
    LastSteps();
    Finish(std::nullopt);
}

void CStartupSequence::LastSteps() {
    FinishChores();
    SplashStep(6);
    StartCard();
    dlg_.AddTrayIcon();
    dlg_.setFocus();
}

void CStartupSequence::StartCard() {
    dlg_.StartMessageCount();
    dlg_.ShowHomeScreen();
    SplashStep(7);
    dlg_.StartMonitor();
    dlg_.StartSignalPoll();
}

bool CStartupSequence::CardBack() {
    std::string portName;
    std::string friendlyName;
    if (!CPortFinder(config_.finder).FindCardNames(portName, friendlyName) || !port_.Reopen(portName)) return false;
    CardPortName() = portName;
    settings_.DeviceName = friendlyName;
    port_.SetNotifyWindow(dlg_.handle());
    // A pull during the checks waits until they are done, as at start-up.
    dlg_.DeferMessages(true);
    CheckCard([this](int card) {
        if (card == 1) {
            dlg_.LeaveNoCard();
            StartCard();
        } else {
            dlg_.EnterNoCard();
        }
        dlg_.DeferMessages(false);
    });
    return true;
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

// ---------------------------------------------------------------- the card

void CStartupSequence::AfterWorker(Worker started, std::function<void()> then) {
    auto run = std::make_shared<Worker>(std::move(started));
    waiting_ = steps_.OffThread(
        [run] {
            run->Join();
            return 0;
        },
        [then = std::move(then)](int) { then(); });
    if (!waiting_.Started()) EndCardCheck(Fatal(tr("程序内部出错，退出！")));
}

void CStartupSequence::CheckCard(std::function<void(int)> done) {
    cardChecked_ = std::move(done);
    probe_ = std::make_shared<CAtProbe>(port_);
    probe_->Init(dlg_.handle());
    Probe(0);
    // The card takes a while to answer even when it is quick: time for the chores.
    DoChoresMeanwhile();
}

void CStartupSequence::EndCardCheck(int card) {
    steps_.Cancel();
    if (std::function<void(int)> done = std::exchange(cardChecked_, nullptr)) done(card);
}

void CStartupSequence::Probe(int attempt) {
    Worker run = probe_->StartProbe();
    if (!run.Started()) return EndCardCheck(Fatal(tr("程序内部出错，退出！")));
    AfterWorker(std::move(run), [this, attempt] { OnProbed(attempt, probe_->result()); });
}

void CStartupSequence::OnProbed(int attempt, int result) {
    if (result == 1) return CheckRuim();
    if (attempt + 1 >= config_.probeAttempts) {
        dlg_.SetStatusText(tr("通信端口不能使用！").toStdString());
        return EndCardCheck(0);
    }
    DoChoresMeanwhile();
    steps_.After(config_.probePause, [this, attempt] { Probe(attempt + 1); });
}

void CStartupSequence::CheckRuim() {
    waiting_ = steps_.OffThread([port = &port_] { return nb::CheckRuim(*port); },
                                [this](RuimCheck ruim) { OnRuimChecked(ruim); });
    if (!waiting_.Started()) EndCardCheck(Fatal(tr("程序内部出错，退出！")));
}

void CStartupSequence::OnRuimChecked(const RuimCheck& ruim) {
    if (ruim.statusText) dlg_.SetStatusText(*ruim.statusText);
    switch (ruim.result) {
    case kRuimUsable: return InitialCommand(0);
    case kRuimLocked: return AskPin();
    case kRuimInternalError: return EndCardCheck(Fatal(tr("程序内部出错，退出！")));
    default: return EndCardCheck(0);
    }
}

void CStartupSequence::AskPin() {
    pin_ = std::make_unique<CPinDlg>(std::make_shared<CCardPin>(port_), QString::fromStdString(settings_.sub_skin_file));
    testhooks::AnswerPinDialog(*pin_);
    QObject::connect(pin_.get(), &QDialog::finished, pin_.get(), [this](int result) {
        // Not inside its own signal: the dialog goes once the loop comes by.
        pin_.release()->deleteLater();
        if (result == QDialog::Accepted) InitialCommand(0);
        else EndCardCheck(0);
    });
    pin_->OpenWhenReady();
}

void CStartupSequence::InitialCommand(std::size_t index) {
    if (index >= std::size(kInitialCommands)) return EndCardCheck(1);
    if (!command_) {
        TransactionTiming timing = CSimpleCommand::kTiming;
        if (!config_.commandPauses) timing.pause = std::chrono::milliseconds(0);
        command_ = std::make_shared<CSimpleCommand>(port_, timing);
        command_->Init(dlg_.handle());
    }
    command_->SetCommand(kInitialCommands[index]);
    Worker run = command_->StartThread();
    if (!run.Started()) return EndCardCheck(Fatal(tr("程序内部出错，退出！")));
    const int mine = ++commandRun_;
    const auto next = [this, index, mine] {
        if (mine != commandRun_) return;  // the other of the two came first
        ++commandRun_;
        InitialCommand(index + 1);
    };
    AfterWorker(std::move(run), next);
    steps_.After(kCommandLimit, [this, next] {
        command_->Cancel();
        next();
    });
    // The command pauses before it looks for its answer: time for the chores.
    DoChoresMeanwhile();
}

// ---------------------------------------------------------------- chores

void CStartupSequence::DoChoresMeanwhile() {
    if (chores_.empty()) return;
    steps_.After(kNextTurn, [this] {
        if (chores_.empty()) return;
        const std::function<void()> chore = std::move(chores_.front());
        chores_.pop_front();
        chore();
        DoChoresMeanwhile();
    });
}

void CStartupSequence::FinishChores() {
    while (!chores_.empty()) {
        const std::function<void()> chore = std::move(chores_.front());
        chores_.pop_front();
        chore();
    }
}

} // namespace nb
