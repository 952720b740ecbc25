#pragma once
// The program's help: the HTML pages of help/ in the program folder, in a
// window of our own with back, forward and home.
#include <QCoreApplication>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QTextBrowser;

namespace nb {

class CHelpWindow final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(CHelpWindow)

public:
    // `indexPath`: the help's table of contents (help/index.html).
    explicit CHelpWindow(const QString& indexPath, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }

protected:
    // Escape closes it, as it closes any dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_ = nullptr;
};

// Opens the help of the program folder (the current directory) at its table
// of contents, reusing the window when it is already open. Tells the user
// when the help is missing. The window belongs to `owner` and stays above it.
void ShowHelp(QWidget* owner = nullptr);

} // namespace nb
