#pragma once
// The page that opens the six history lists: each button asks the main
// window for its list with UM_SHOW_HISTORY.
#include "core/platform/window_message.h"

#include <QCoreApplication>
#include <QWidget>

namespace nb {

class CHistoryChooserPage final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(CHistoryChooserPage)

public:
    // `skinFile`: the main skin file (its page style); empty keeps the plain look.
    explicit CHistoryChooserPage(const QString& skinFile = {}, QWidget* parent = nullptr);

    void SetMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }

private:
    HWND mainWindow_ = kNoWindow;
};

} // namespace nb
