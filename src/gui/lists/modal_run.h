#pragma once
// Runs a modal dialog that a tool window owns. The tool window may be
// destroyed while the dialog runs (the main window tears its windows down
// when the card goes away); the dialog goes with it, and the run then
// counts as cancelled. The caller must not touch its window after false
// unless it knows the window still exists.
#include <QDialog>
#include <QPointer>

namespace nb {

template <class Dialog, class Read>
bool RunOwnedDialog(Dialog* dialog, Read read) {
    QPointer<Dialog> guard(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!guard) return false;
    if (accepted) read(*dialog);
    delete dialog;
    return accepted;
}

} // namespace nb
