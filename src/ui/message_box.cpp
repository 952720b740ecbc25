/*
 * Shows the program's message boxes, or hands them to an installed hook that answers in their
 * place. Core alerts end in the same MessageBox call: directly on the UI thread, from other
 * threads through a posted closure that holds its own copies of text and icon.
 */
#include "ui/message_box.h"

#include "platform/alert.h"
#include "platform/qt_dispatcher.h"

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
} // namespace

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons) {
    // With a hook set no dialog opens, and parent and buttons play no part.
    if (hook()) return hook()(text, icon);
    QMessageBox box(icon, kCaption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void SetMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

void InstallAlertHandler() {
    SetAlertHandler([](const std::string& text, AlertIcon icon) {
        auto& ui = QtDispatcher::Instance();
        const QString qtext = QString::fromStdString(text);
        if (ui.IsCurrentThread()) MessageBox(nullptr, qtext, toIcon(icon));
        else ui.Post([qtext, icon] { MessageBox(nullptr, qtext, toIcon(icon)); });
    });
}

} // namespace nb::ui
