#pragma once
// The About dialog, run modally from the system menu and the tray.
#include <QCoreApplication>
#include <QDialog>

namespace nb {

inline constexpr const char* kVersionLine = "LUMO NB-3150 1.0(1.0.2.0)";

class CAboutDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CAboutDlg)

public:
    // `skinFile`: the secondary skin file; empty keeps the plain look.
    explicit CAboutDlg(const QString& skinFile = {}, QWidget* parent = nullptr);
};

} // namespace nb
