#include "gui/skin/message_box.h"

#include "core/platform/alert.h"
#include "gui/shell/qt_dispatcher.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <set>

namespace nb::ui {
namespace {
MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

QMessageBox::Icon toIcon(AlertIcon icon) {
    switch (icon) {
    case AlertIcon::Information: return QMessageBox::Information;
    case AlertIcon::Warning: return QMessageBox::Warning;
    case AlertIcon::Stop: break;
    }
    return QMessageBox::Critical;
}

// A box without a window of its own belongs to the window the user works in.
QWidget* ownerFor(QWidget* parent) {
    if (parent) return parent;
    return QApplication::activeWindow();
}

// Heap-made and guarded: the window that owns the box may be torn down while
// it waits, and takes the box with it. No answer then.
QMessageBox::StandardButton runBox(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preset) {
    QWidget* owner = ownerFor(parent);
    QPointer<QMessageBox> box = new QMessageBox(icon, kCaption, text, buttons, owner);
    // With no window of the program in front (a store failure told from a
    // worker while the user is elsewhere) the box has no owner, and the
    // main window, which stays on top, would cover it while it blocks.
    if (!owner) box->setWindowFlag(Qt::WindowStaysOnTopHint);
    if (preset != QMessageBox::NoButton) box->setDefaultButton(preset);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    BringToFrontWhenShown(*box);
    const int answer = box->exec();
    if (!box) return QMessageBox::NoButton;
    delete box;
    return static_cast<QMessageBox::StandardButton>(answer);
}
} // namespace

void BringToFrontWhenShown(QWidget& window) {
    // Queued: a modal run shows its window itself, as modal, and only then
    // can the window be raised.
    QMetaObject::invokeMethod(
        &window,
        [w = QPointer<QWidget>(&window)] {
            if (!w || !w->isVisible()) return;
            w->raise();
            w->activateWindow();
        },
        Qt::QueuedConnection);
}

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons) {
    if (hook()) return hook()(text, icon);
    return runBox(parent, text, icon, buttons, QMessageBox::NoButton);
}

bool AskYesNo(QWidget* parent, const QString& text) {
    if (hook()) return hook()(text, QMessageBox::Question) == QMessageBox::Yes;
    return runBox(parent, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool ConfirmDeleteAll(QWidget* parent, const QString& what, int count) {
    if (count <= 0) return false;
    return AskYesNo(parent, QCoreApplication::translate("MessageBox", "确定要删除“%1”中的全部 %n 条记录吗？删除后无法恢复。",
                                                        nullptr, count)
                                .arg(what));
}

void SetMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

namespace {
// A failure that repeats (a locked file, every missed call's row) would
// stack one box per attempt, each in the open one's loop: while a text's
// box is up, the same text adds none. UI thread only.
void showAlertOnce(const QString& text, AlertIcon icon) {
    static std::set<QString> open;
    if (!open.insert(text).second) return;
    MessageBox(nullptr, text, toIcon(icon));
    open.erase(text);
}
} // namespace

void InstallAlertHandler() {
    SetAlertHandler([](const std::string& text, AlertIcon icon) {
        auto& ui = QtDispatcher::Instance();
        const QString qtext = QString::fromStdString(text);
        if (ui.IsCurrentThread()) showAlertOnce(qtext, icon);
        else ui.Post([qtext, icon] { showAlertOnce(qtext, icon); });
    });
}

} // namespace nb::ui
