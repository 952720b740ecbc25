#include "gui/testhooks/test_command_feed.h"

#include "gui/testhooks/test_hooks.h"
#include "gui/skin/skin_object.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace nb::testhooks {
namespace {

constexpr int kPollMs = 100;

// The shown widget of that name; else one on a shown window (a tab not
// brought to the front, say).
QWidget* shownWidget(const QString& name) {
    QWidget* onShownWindow = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != name) continue;
        if (w->isVisible()) return w;
        if (!onShownWindow && w->window()->isVisible()) onShownWindow = w;
    }
    return onShownWindow;
}

// What the line asks for, or nothing when it names nothing that is shown.
std::function<void()> actionFor(const std::string& line) {
    const QString text = QString::fromStdString(line);
    const QString verb = text.section(QLatin1Char(' '), 0, 0);
    QWidget* w = shownWidget(text.section(QLatin1Char(' '), 1, 1));
    if (verb == QLatin1String("click")) {
        if (auto* skin = qobject_cast<ui::SkinObject*>(w)) return [skin] { skin->click(); };
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return [button] { button->click(); };
    } else if (verb == QLatin1String("type")) {
        const QString value = text.section(QLatin1Char(' '), 2);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return [edit, value] { edit->setText(value); };
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return [edit, value] { edit->setPlainText(value); };
    }
    return {};
}

void carryOut(const std::string& line) {
    const std::function<void()> action = actionFor(line);
    Event((action ? "feed " : "feed-miss ") + line);
    if (action) action();
}

} // namespace

void StartCommandFeed() {
    const char* path = std::getenv("NB3150_TEST_COMMANDS");
    if (!path || !*path) return;
    auto* timer = new QTimer(qApp);
    const std::string file = path;
    auto done = std::make_shared<std::streamoff>(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [file, done] {
        std::ifstream in(file, std::ios::binary);
        in.seekg(*done);
        std::string line;
        // Only whole lines: the writer may be half-way through one.
        while (std::getline(in, line) && !in.eof()) {
            *done = in.tellg();
            // Queued, so that a click that opens a modal dialog does not
            // hold up this timer: the lines after it reach the dialog.
            QMetaObject::invokeMethod(qApp, [line] { carryOut(line); }, Qt::QueuedConnection);
        }
    });
    timer->start(kPollMs);
}

} // namespace nb::testhooks
