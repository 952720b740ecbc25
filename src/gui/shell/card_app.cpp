#include "gui/shell/card_app.h"

#include "core/dialup/card_entry.h"
#include "core/dialup/connection_gone.h"
#include "core/dialup/dialup_timings.h"
#include "core/dialup/demo_link.h"
#include "core/dialup/remote_access.h"
#include "core/card/modem_port.h"
#include "core/platform/debug.h"
#include "core/store/store_worker.h"
#include "core/store/sms_spool_flush.h"
#include "core/hub/activity_state.h"
#include "core/card/card_port_name.h"
#include "gui/shell/dial_password_source.h"
#include "gui/shell/freedesktop_notices.h"
#include "gui/shell/instance_watcher.h"
#include "core/card/live_card_link.h"
#include "gui/shell/main_dlg.h"
#include "gui/shell/player_sound.h"
#include "core/settings/program_folder.h"
#include "gui/shell/program_windows.h"
#include "core/settings/settings_store.h"
#include "gui/shell/simulate_menu.h"
#include "gui/shell/simulate_mode.h"
#include "gui/shell/splash_dlg.h"
#include "gui/shell/startup_sequence.h"
#include "gui/shell/termination_signal.h"
#include "gui/testhooks/test_hooks.h"
#include "core/store/db_table.h"
#include "core/store/number_choices.h"
#include "gui/skin/cjk_font.h"
#include "gui/skin/message_box.h"
#include "gui/skin/screen_fit.h"
#include "gui/skin/skin_view.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QThreadPool>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

constexpr std::size_t kLongestProgramDir = 255;

int FatalBeforeWindow(const QString& text) {
    ui::MessageBox(nullptr, text);
    return -1;
}

int FatalBeforeWindow(const char* text) {
    return FatalBeforeWindow(QCoreApplication::translate("CCardApp", text));
}

// The net settings' box, with which file and why where it cannot be read at all.
QString NetSettingsFailureText(const std::string& file) {
    const QString plain = QCoreApplication::translate("CCardApp", "不能正常初始化网络参数，程序将退出！");
    const std::optional<SettingsFileFault> fault = FindSettingsFileFault(file);
    if (!fault) return plain;
    const QString path = QString::fromStdString(file);
    using Kind = SettingsFileFault::Kind;
    switch (fault->kind) {
    case Kind::NotAFile:
        return plain + "\n" +
               QCoreApplication::translate("CCardApp", "设置文件 %1 不是普通文件（而是 FIFO、设备或文件夹），"
                                                       "程序不能从中读取设置：请删除它或换成普通文件后再试。")
                   .arg(path);
    case Kind::NoRight:
        return plain + "\n" +
               QCoreApplication::translate("CCardApp", "没有读取设置文件 %1 的权限：它应当属于您并且您能读写"
                                                       "（chmod 600），请改正后再试。")
                   .arg(path);
    case Kind::Unreadable: break;
    }
    return plain + "\n" +
           QCoreApplication::translate("CCardApp", "设置文件 %1 不能读取（%2）。")
               .arg(path, QString::fromStdString(fault->detail));
}

// The data installed beside the program: in the build tree the source's
// data/, once installed the shared data folder.
std::string InstalledData() {
    const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
    return FindInstalledData({(exe / "../share/lumo-nb3150").lexically_normal().string(),
                              (exe / "data").string(), NB_SOURCE_DATA_DIR});
}

// The stand-in pppd that --simulate dials through: in ../libexec once
// installed, beside the program in the build. Never the real pppd, even
// when the stand-in is missing: the dial then fails and says so.
std::string DemoPppd() {
    const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path installed = (exe / "../libexec/nb3150-demo-pppd").lexically_normal();
    const std::filesystem::path built = exe / "nb3150-demo-pppd";
    return (::access(installed.c_str(), X_OK) != 0 && ::access(built.c_str(), X_OK) == 0 ? built : installed).string();
}

// An installed program (its data in ../share beside it) run by an ordinary
// user dials through the package's privileged peer; root, and a build that
// is not installed, keep everything in the entry's own file.
std::optional<SystemPeerConfig> SystemPeerFor(const std::string& installedData) {
    const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
    if (geteuid() == 0 || installedData != (exe / "../share/lumo-nb3150").lexically_normal().string())
        return std::nullopt;
    SystemPeerConfig peer;
    peer.setupProgram = (exe / "../libexec/nb3150-dial-setup").lexically_normal().string();
    if (const std::string standIn = testhooks::DialSetupStandIn(); !standIn.empty()) {
        peer.elevate.clear();
        peer.setupProgram = standIn;
    }
    return peer;
}

// The first phone-book entry with a mobile number: a caller the
// demonstration can name.
std::string FirstContactNumber() {
    auto number = FirstMobileNumber(ContactsTable);
    return number ? number.value() : std::string();
}

std::string CurrentDirectory() {
    char buffer[kLongestProgramDir + 1];
    if (!getcwd(buffer, sizeof buffer)) return {};
    return buffer;
}

} // namespace

CCardApp::CCardApp(CommandLine options) : options_(std::move(options)) {}

int CCardApp::Run() {
    // Everything the program creates (database and its journals, spool,
    // settings, entry files) is the user's alone, whatever umask it got.
    ::umask(077);
    // Before any text is measured, so that every window finds the same face.
    ui::InstallCjkFallbackFont();
    const std::jthread fonts = ui::FillFontDatabaseMeanwhile();
    // The pool only draws for the start-up: a thread of it ends when its
    // drawing is done, and what it holds (its stack, faces, glyphs) goes.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) PrepareSplashBackground(screen->devicePixelRatio());
    CSimulatedCard simulated;
    std::string workdir = options_.workdir;
    std::string settingsFile = options_.config;
    std::string port = options_.port;
    if (options_.simulate) {
        if (!simulated.Start())
            return FatalBeforeWindow(QT_TRANSLATE_NOOP("CCardApp", "通信端口不能正确配置！请重新启动操作系统"));
        if (workdir.empty()) workdir = CSimulatedCard::DemoProgramFolder();
        if (settingsFile.empty()) settingsFile = CSimulatedCard::DemoSettingsFile();
        port = simulated.PortPath();
    }
    if (workdir.empty()) workdir = DefaultProgramFolder();
    if (settingsFile.empty()) settingsFile = DefaultSettingsPath();

    const std::string installedData = InstalledData();
    const ProgramFolderResult folder = PrepareProgramFolder(workdir, installedData);
    if (folder.notPrivate)
        return FatalBeforeWindow(QCoreApplication::translate(
            "CCardApp", "程序文件夹 %1 属于其他用户，或者其他用户也能写入。为了保护您的短信和电话本，"
                        "程序将退出。请使用您自己的、其他用户不能写入的文件夹（chmod go-w）。")
                                     .arg(QString::fromStdString(workdir)));
    if (!folder.ok && !folder.error.empty())
        return FatalBeforeWindow(QCoreApplication::translate(
            "CCardApp", "不能准备程序文件夹 %1（%2）。请检查磁盘空间和文件夹的权限，然后重新启动程序。")
                                     .arg(QString::fromStdString(workdir), QString::fromStdString(folder.error)));
    const std::string programDir = CurrentDirectory();
    if (!folder.ok || programDir.empty())
        return FatalBeforeWindow(QT_TRANSLATE_NOOP("CCardApp", "程序所在的目录太深，请重新安装！"));
    if (options_.simulate) CSimulatedCard::PrepareDemoSettings(settingsFile, programDir);
    // A first start: what the installation wrote elsewhere is written here.
    else if (WriteDefaultSettings(settingsFile, FirstInstalledChoices(programDir)))
        DebugOut("settings: first start, defaults written to " + settingsFile);
    SetUpProcessTables(programDir);

    Settings settings;
    if (!LoadNetSettings(settingsFile, settings))
        return FatalBeforeWindow(NetSettingsFailureText(settingsFile));

    QString wrongFolder;
    InstanceWatcher watcher(InstanceSocketPath(&wrongFolder));
    if (!wrongFolder.isEmpty()) return FatalBeforeWindow(QString::fromStdString(WrongSocketFolderText(wrongFolder)));
    if (watcher.ClaimInstance() == InstanceWatcher::Claim::Second) return 0;
    // Messages an earlier run took off the card and had not stored yet.
    FlushReceivedSpool();

    // Where to look for the card: the command line, else the settings.
    Settings early = settings;
    LoadSettings(settingsFile, programDir, early);
    PortFinderConfig finder;
    for (const std::string& ids : early.UsbIds)
        for (const UsbId& id : ParseUsbIds(ids)) finder.usbIds.push_back(id);
    finder.overridePort = port.empty() ? early.Port : port;

    RemoteAccessConfig rasConfig;
    rasConfig.pppdPath = options_.simulate ? DemoPppd() : early.PppdPath;
    // A demonstration never touches the system's dial-up files.
    if (!options_.simulate) rasConfig.systemPeer = SystemPeerFor(installedData);
    CRemoteAccess remoteAccess(rasConfig);

    CModemPort& modemPort = TheModemPort();
    CMainDlg::Parts parts;
    parts.card = std::make_unique<CLiveCardLink>(modemPort, settings, finder);
    CDialPasswordSource passwords(settingsFile);
    DialupLinks links;
    links.ras = &remoteAccess;
    links.port = &modemPort;
    links.portPath = [] { return CardPortName(); };
    links.password = [&passwords](DialPasswordDone done) { passwords.Read(std::move(done)); };
    if (options_.simulate) links.simulatedLinkRoot = DemoLinkRoot();
    parts.windows = std::make_unique<CProgramWindows>(settings, links, programDir);
    parts.sound = std::make_unique<CPlayerSound>();
    parts.settings = &settings;
    parts.settingsFile = settingsFile;
    parts.notices = DesktopNotices();
    parts.clock = testhooks::RingClock();
    const CMainDlg* shown = nullptr;  // the window, once it exists
    if (options_.simulate)
        parts.simulation = std::make_unique<CCardSimulation>(CCardSimulation::Links{
            [&simulated](const std::string& command) { return simulated.Control(command); },
            [&simulated] { return simulated.Plugged(); },
            [&shown] { return shown && shown->activity() == kActivityRinging; }, FirstContactNumber});
    // Before the first window: a form taller than the screen at the desktop's scale is drawn smaller.
    ui::FitScaleToScreen(QGuiApplication::primaryScreen(),
                         ui::SkinFormSize(QString::fromStdString(early.main_skin_file), QStringLiteral("CDMA_MAIN")));
    CMainDlg dlg(std::move(parts));
    shown = &dlg;
    watcher.Start(dlg.handle());
    watcher.SetDesk(&dlg);

    StartupConfig config;
    config.programDir = programDir;
    config.settingsFile = settingsFile;
    config.finder = finder;
    config.probePause = testhooks::ProbePause(config.probePause);
    config.commandPauses = !testhooks::CommandPausesOff();
    config.clearLeftoverConnections = [&remoteAccess](LaterSteps& steps, std::function<void()> portFree) {
        HRASCONN hungUp = kNoConnection;
        if (ClearLeftoverConnections(remoteAccess, &hungUp) != 1) return false;
        if (hungUp == kNoConnection) {
            portFree();
            return true;
        }
        const DialupTimings timings;
        const GoneWait wait{std::chrono::steady_clock::now() + timings.hangUpBound, timings.statusPollPause};
        AwaitConnectionGone(remoteAccess, hungUp, steps, wait, std::move(portFree));
        return true;
    };
    // Connected before the start-up: a message it held back (a card pulled
    // while it was probed) can end the window before the event loop runs.
    int result = 0;
    bool ended = false;
    QObject::connect(&dlg, &CMainDlg::Ended, [&result, &ended](int r) {
        result = r;
        ended = true;
        QCoreApplication::quit();
    });
    CStartupSequence startup(config, dlg, settings, modemPort);
    dlg.SetCardReturn([&startup] { return startup.CardBack(); });
    std::unique_ptr<CTerminationSignal> termination;
    startup.Start([&](std::optional<int> fatal) {
        if (fatal) {
            // Not quit(): that would ask the window to close, and its close sequence answers 0.
            result = *fatal;
            QCoreApplication::exit(result);
            return;
        }
        if (ended) return;
        termination = std::make_unique<CTerminationSignal>([&dlg] { dlg.RequestClose(); });
        dlg.show();
        testhooks::Event("window");
    });
    // From the first step on: the start-up's own waits are measured too.
    testhooks::StartHeartbeat();
    QApplication::exec();
    // The rows of the last events go in before the program ends, and those
    // a full disk kept get a last try; a store held by another program
    // keeps it no longer than this.
    const auto unwritten = StoreWorker().WriteKept(std::chrono::seconds(10));
    if (!unwritten) DebugOut("history: rows left unwritten at close");
    else if (const int lost = static_cast<int>(*unwritten))
        std::cerr << "nb3150: "
                  << QCoreApplication::translate("CCardApp", "磁盘已满，%n 条通话和短信记录未能保存。", nullptr, lost)
                         .toStdString()
                  << '\n';
    watcher.Stop();
    return result;
}

} // namespace nb
