#pragma once
// A desktop of its own for a test: an X server in memory (Xvfb), a real
// window manager (openbox) and a tray host (trayer, a panel along the
// bottom edge), and the X tools that look at and type into its windows.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

namespace nb::test {

class DesktopSession {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    DesktopSession();
    ~DesktopSession();

    // Empty when the desktop is up; otherwise what is missing.
    const QString& problem() const { return problem_; }
    QString display() const { return QStringLiteral(":%1").arg(number_); }
    // What a program on this desktop runs with.
    QProcessEnvironment environment() const;

    // The first shown window whose title matches `titleRegex`; 0 when none
    // shows up within `limit`.
    unsigned long WaitForWindow(const QString& titleRegex, std::chrono::milliseconds limit) const;
    unsigned long ActiveWindow() const;
    // Clients bottom to top, the panel left out.
    std::vector<unsigned long> Stacking() const;
    // Where the window's contents are on the screen.
    QRect Geometry(unsigned long window) const;
    unsigned long TransientFor(unsigned long window) const;
    // The keyboard, as the user's: to whichever window has the focus.
    void Type(const QString& text) const;
    void Key(const QString& key) const;
    void Move(unsigned long window, int x, int y) const;
    // Where the window's own pixels are on the screen, as the X server has it.
    QRect ScreenArea(unsigned long window) const;
    // A mouse click at a point of the screen (button 1 left, 3 right).
    void Click(const QPoint& at, int button) const;

    // What the screen shows in `area`, as 0xRRGGBB pixels row by row. Read
    // from the root window in one request: a tool that reads window by
    // window (xwd -root) shows windows mapped later as black, though the
    // screen has them.
    std::vector<unsigned> Grab(const QRect& area) const;

private:
    QString Run(const QString& program, const QStringList& args, int limitMs = 10000) const;
    bool StartHelper(QProcess& process, const QString& program, const QStringList& args);

    int number_ = 0;
    QString problem_;
    QProcess server_;
    QProcess windowManager_;
    QProcess tray_;
};

} // namespace nb::test
