#pragma once
// The conversations window: on the left the threads, one per number, newest
// first, named by the phone book where it knows the number, with a search
// field; on the right the chosen thread's messages and calls in time order,
// and a reply box that sends through the main window and its send page, so
// the page's rules and outcome texts apply. Showing a thread marks its
// messages read. Closing tells the main window, which destroys the window.
// What it shows is read on the store's worker, after the rows handed to it
// before (a reply just sent), and shown when the answer comes.
#include "gui/shell/qt_dispatcher.h"
#include "gui/shell/hub_windows.h"
#include "core/store/conversation.h"
#include "core/store/message_pair.h"

#include <QCoreApplication>
#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace nb {

class WayBack;
template <class T>
class Result;

class CConversationsDlg final : public QDialog, public CConversationsLink, public MessageTarget {
    Q_DECLARE_TR_FUNCTIONS(CConversationsDlg)

public:
    CConversationsDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile = {});

    QWidget* Widget() override { return this; }
    HWND Handle() const override { return registration_.handle(); }
    // Opens the thread of `number` (empty: keeps the one shown).
    void ShowNumber(const std::string& number) override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // UM_CONVERSATION_SENT: the outcome of a reply.
    LRESULT HandleEvent(UINT msg, const std::any& event) override;

    void Reload();
    void Search(const QString& query);
    // "发送" under the thread.
    void Reply();
    void AddToContacts();

    const std::vector<ConversationThread>& Threads() const { return threads_; }
    // The threads the list shows, by index into Threads().
    const std::vector<std::size_t>& ShownThreads() const { return shown_; }
    const std::string& CurrentKey() const { return currentKey_; }
    const std::vector<ConversationItem>& Items() const { return items_; }
    QString Status() const;
    // The store has yet to answer what the window asked.
    bool Loading() const { return asking_ > 0; }

    void done(int result) override;

private:
    struct ThreadLook;
    // `look` runs on the store's worker; `show` here with its value, while
    // the window lives. A failure is told in the store's words.
    template <class T>
    void Ask(std::function<Result<T>()> look, std::function<void(T&)> show);
    void ShowThread(const std::string& key);
    void ShowItems(ThreadLook& look);
    // The threads the search leaves, from the threads and text hits held.
    void Filter();
    // The thread shown, when the list holds it; its number, else its key.
    ConversationThread* CurrentThread();
    std::string CurrentNumber();
    void FillThreadList();

    HWND mainWindow_;
    QString skinFile_;
    std::string directory_;
    std::vector<ConversationThread> threads_;
    std::vector<std::string> textHits_;  // thread keys whose texts hold the search
    std::vector<std::size_t> shown_;
    std::vector<ConversationItem> items_;
    std::string currentKey_;
    QLineEdit* search_;
    QListWidget* threadList_;
    QLabel* title_;
    QPushButton* addContact_;
    QListWidget* itemList_;
    QPlainTextEdit* replyText_;
    QPushButton* send_;
    QLabel* status_;
    std::shared_ptr<WayBack> back_;
    int asking_ = 0;
    QtWindowRegistration registration_{*this};
};

} // namespace nb
