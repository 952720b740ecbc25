/*
 * Runs a private X desktop out of child processes and drives it mostly by running command-line X
 * tools and parsing what they print. The constructor brings up the server, then the window manager
 * and the panel, and gives up at the first failure with the reason in problem_, so a caller checks
 * that before using the session. Queries and input go through Run, one short-lived process per
 * call, on the display named by number_. Output without a usable value comes back as zeros or an
 * empty result. Grab is the exception: it reads pixels through Xlib.
 */
#include "desktop_session.h"

#include "app_run.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace nb::test {
namespace {

// Asks first and kills after three seconds. Both waits are bounded, so a stuck helper delays the
// teardown by about six seconds at most.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// Takes hex ids as well as xdotool's decimal ones; base 0 lets toULong tell them apart by the 0x
// prefix. Of several ids only the first counts, and 0 stands for no window.
unsigned long firstWindowId(const QString& text) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+|\\b\\d+\\b")).match(text);
    return m.hasMatch() ? m.captured().toULong(nullptr, 0) : 0;
}

} // namespace

DesktopSession::DesktopSession() {
    for (const char* tool : {"Xvfb", "openbox", "trayer", "xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            problem_ = QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool);
            return;
        }
    }
    // A display nobody else uses: far from the usual ones, apart per process.
    for (int attempt = 0; attempt < 20 && number_ == 0; ++attempt) {
        // Gives 400 to 899. For process 1234 the first try is 400 + 8638 % 500 = 538 and the next
        // 551.
        const int n = 400 + (getpid() * 7 + attempt * 13) % 500;
        // An X server holds this lock file while it owns display n, so a taken number is passed
        // over without starting anything. The skip still uses up an attempt.
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        // A started process does not accept clients yet; its socket shows that it listens. The
        // poll also ends early if the server exits, and the last check tells the two outcomes
        // apart. Setting number_ ends the loop.
        if (server_.waitForStarted(5000) &&
            PollUntil([&] { return QFile::exists(socket) || server_.state() == QProcess::NotRunning; },
                      std::chrono::seconds(10)) &&
            server_.state() == QProcess::Running)
            number_ = n;
        else
            stop(server_);
    }
    if (number_ == 0) {
        problem_ = QStringLiteral("Xvfb did not start");
        return;
    }
    // Needs number_ set, since the helpers get their DISPLAY from it. StartHelper has already
    // filled in problem_ when this returns. Tests subtract the panel's 28 pixels from kHeight, so
    // the two must change together.
    if (!StartHelper(windowManager_, QStringLiteral("openbox"), {}) ||
        !StartHelper(tray_, QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--height"),
                      QStringLiteral("28"), QStringLiteral("--SetDockType"), QStringLiteral("true"),
                      QStringLiteral("--SetPartialStrut"), QStringLiteral("true")}))
        return;
    // The window manager owns the screen once it names itself.
    if (!PollUntil([&] { return Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                                .contains(QStringLiteral("window id")); },
                   std::chrono::seconds(10)))
        problem_ = QStringLiteral("openbox did not take the screen");
}

// Clients go before the server they are connected to. After an early return from the constructor
// this still works, as stop ignores a process that is not running.
DesktopSession::~DesktopSession() {
    stop(tray_);
    stop(windowManager_);
    stop(server_);
}

bool DesktopSession::StartHelper(QProcess& process, const QString& program, const QStringList& args) {
    process.setProcessEnvironment(environment());
    // The helper's error output appears in the test's own, where a failed start can be read.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    if (!process.waitForStarted(5000)) {
        problem_ = program + QStringLiteral(" did not start");
        return false;
    }
    return true;
}

QProcessEnvironment DesktopSession::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    // Left in place, this could send a toolkit to the surrounding Wayland session instead of this
    // display.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    // The X keyboard library hands strndup atom names without an end, which
    // a checked build's strict string checks take for an overflow of ours.
    QString checks = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Only a value that is already set gets edited, and its other options stay as they are.
    if (!checks.isEmpty()) {
        checks.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), checks);
    }
    return env;
}

QString DesktopSession::Run(const QString& program, const QStringList& args, int limitMs) const {
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, args);
    // Also false when the program cannot be started. A tool that overruns limitMs is killed and
    // its partial output dropped; the exit code is not looked at, so callers judge by the text
    // alone.
    if (!tool.waitForFinished(limitMs)) {
        tool.kill();
        tool.waitForFinished(3000);
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

unsigned long DesktopSession::WaitForWindow(const QString& titleRegex, std::chrono::milliseconds limit) const {
    unsigned long found = 0;
    PollUntil(
        [&] {
            // Windows created but not yet mapped are left out. The title is a regular expression
            // that matches anywhere in the name, so an exact title needs ^ and $.
            found = firstWindowId(Run(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), titleRegex}));
            return found != 0;
        },
        limit);
    return found;
}

unsigned long DesktopSession::ActiveWindow() const {
    return firstWindowId(Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}));
}

std::vector<unsigned long> DesktopSession::Stacking() const {
    // The window manager keeps this list, so windows it does not manage, such as override-redirect
    // menus, are not in it.
    const QString text = Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    std::vector<unsigned long> ids;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(text)) {
        const unsigned long id = m.captured().toULong(nullptr, 16);
        // The panel lives in a layer of its own, above every window.
        const QString type = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                           QStringLiteral("_NET_WM_WINDOW_TYPE")});
        if (!type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK"))) ids.push_back(id);
    }
    return ids;
}

QRect DesktopSession::Geometry(unsigned long window) const {
    const QString text = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                                         QString::number(window)});
    // The output is NAME=value lines. The multiline option makes ^ and $ work per line, so X
    // cannot match inside another name. A missing value reads as 0.
    const auto value = [&](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)), QRegularExpression::MultilineOption)
                .match(text);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

unsigned long DesktopSession::TransientFor(unsigned long window) const {
    const QString text = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                       QStringLiteral("WM_TRANSIENT_FOR")});
    // Without the property xprop prints no hex number, which gives 0.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).match(text);
    return m.hasMatch() ? m.captured().toULong(nullptr, 16) : 0;
}

void DesktopSession::Type(const QString& text) const {
    // At 60 ms a key, Run's default ten seconds cover roughly 160 characters; longer text would be
    // cut short.
    Run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

void DesktopSession::Key(const QString& key) const { Run(QStringLiteral("xdotool"), {QStringLiteral("key"), key}); }

void DesktopSession::Move(unsigned long window, int x, int y) const {
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(window), QString::number(x),
                                    QString::number(y)});
}

QRect DesktopSession::ScreenArea(unsigned long window) const {
    const QString text = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    // xwininfo indents its labels, so the pattern has no ^ as in Geometry. Matching is
    // case-sensitive, which keeps "Width" from taking the "Border width" line.
    const auto value = [&](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name))).match(text);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}

void DesktopSession::Click(const QPoint& at, int button) const {
    // Both steps go in one xdotool run, so the pointer has moved before the button is pressed. It
    // stays there afterwards.
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                    QStringLiteral("click"), QString::number(button)});
}

std::vector<unsigned> DesktopSession::Grab(const QRect& area) const {
    std::vector<unsigned> pixels;
    // Off the screen the request fails, and Xlib ends the process on it.
    const QRect inside = area & QRect(0, 0, kWidth, kHeight);
    // An area that sticks out is refused, not cropped, so a non-empty result holds exactly width
    // times height pixels. At x 1200 a width of 100 ends past 1280 and gives an empty vector.
    if (inside != area || area.isEmpty()) return pixels;
    Display* x = XOpenDisplay(display().toLatin1().constData());
    if (!x) return pixels;
    if (XImage* image = XGetImage(x, DefaultRootWindow(x), area.x(), area.y(), area.width(), area.height(),
                                  AllPlanes, ZPixmap)) {
        pixels.reserve(static_cast<std::size_t>(area.width()) * area.height());
        // The mask drops bits above the 24 colour bits, so black is exactly 0 and two grabs can be
        // compared directly.
        for (int row = 0; row < area.height(); ++row)
            for (int column = 0; column < area.width(); ++column)
                pixels.push_back(static_cast<unsigned>(XGetPixel(image, column, row) & 0xffffff));
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return pixels;
}

} // namespace nb::test
