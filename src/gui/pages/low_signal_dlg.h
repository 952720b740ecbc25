#pragma once
// Asked before dialling when the recent signal is below the user's minimum.
#include <QCoreApplication>
#include <QDialog>

namespace nb {

class CLowSignalDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CLowSignalDlg)

public:
    static constexpr int kContinue = 1;
    static constexpr int kQuit = 2;

    // `skinFile`: the secondary skin file; empty keeps the plain look.
    explicit CLowSignalDlg(const QString& skinFile = {}, QWidget* parent = nullptr);
};

} // namespace nb
