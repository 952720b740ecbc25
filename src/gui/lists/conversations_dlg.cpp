/*
 * Shows conversation threads beside the items of the chosen one, reading the store on a worker and
 * touching widgets on the window's own thread. Reads go through Ask, and since an answer can
 * arrive after the user has moved on, it is compared with the present search text or thread key.
 * threads_ is the full list, shown_ holds indexes into it and currentKey_ names the open thread,
 * so shown_ must be rebuilt whenever threads_ is replaced. A reply leaves as an event to the main
 * window and its outcome comes back through HandleEvent, which reloads after a success.
 */
#include "gui/lists/conversations_dlg.h"

#include "core/messages.h"
#include "gui/lists/add_contact.h"
#include "gui/lists/anchor_placement.h"
#include "core/store/db_table.h"
#include "core/store/number_key.h"
#include "core/store/part_prefix.h"
#include "gui/lists/record_list.h"
#include "core/store/search_query.h"
#include "core/store/store_error.h"
#include "core/store/store_worker.h"
#include "core/store/unread_marks.h"
#include "gui/shell/way_back.h"
#include "gui/skin/window_skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace nb {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The stored time without the seconds a message never had.
QString shownTime(const std::string& sortTime) { return q(sortTime.substr(0, 16)); }

// A message gives its text with the time on a line below, a call a single line. threadText relies
// on this when it keeps just the first line.
QString itemText(const ConversationItem& item) {
    switch (item.kind) {
    case ItemKind::Received:
    case ItemKind::Sent: return q(item.text) + QLatin1Char('\n') + shownTime(item.sortTime);
    case ItemKind::Dialled: return CConversationsDlg::tr("已拨电话 %1").arg(shownTime(item.sortTime));
    case ItemKind::Answered: return CConversationsDlg::tr("已接电话 %1").arg(shownTime(item.sortTime));
    case ItemKind::Missed: return CConversationsDlg::tr("未接电话 %1").arg(shownTime(item.sortTime));
    }
    return {};
}

// Makes the two lines of a list row: name and number, or the number alone when there is no name,
// then a short look at the latest item.
QString threadText(const ConversationThread& t) {
    const QString who = t.name.empty() ? q(t.number) : QStringLiteral("%1  %2").arg(q(t.name), q(t.number));
    std::string text = t.lastText;
    // The part prefix is cut from received texts alone; a sent text that happens to begin the same
    // way is shown as written.
    if (const auto part = ReadPartPrefix(text); part && t.lastKind == ItemKind::Received) text.erase(0, part->length);
    // Without a text, as for a call, the line is made from the kind and time by the same function
    // that fills the item list.
    QString last = text.empty() ? itemText({t.lastKind, {}, {}, {}, {}, t.lastTime, false}) : q(text);
    last = last.section(QLatin1Char('\n'), 0, 0);
    // At most 30 characters remain: 30 pass unchanged, while 31 become the first 29 and an
    // ellipsis.
    if (last.size() > 30) last = last.left(29) + QChar(0x2026);
    return who + QLatin1Char('\n') + last;
}

} // namespace

// The dialog has no Qt parent, so it is a window of its own; mainWindow_ is kept just as the place
// to post to.
CConversationsDlg::CConversationsDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile)
    : QDialog(nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      skinFile_(skinFile),
      // The program folder, where the process-wide tables were set up.
      directory_(ContactsTable.Directory()),
      back_(WayBackTo(this)) {
    setObjectName(QStringLiteral("conversations"));
    setWindowTitle(tr("短信对话"));

    search_ = MakeSearchField(this, SearchedText::MessagesToo);
    threadList_ = new QListWidget(this);
    threadList_->setObjectName(QStringLiteral("threads"));
    threadList_->setAccessibleName(tr("对话"));
    threadList_->setWordWrap(true);
    threadList_->setSpacing(2);
    connect(search_, &QLineEdit::textChanged, this, &CConversationsDlg::Search);
    // The row counts within shown_, so it is translated to an index into threads_. The lower bound
    // matters because Qt reports -1 when no row is current. FillThreadList and ShowNumber block
    // the list's signals, so their row changes do not come through here.
    connect(threadList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < shown_.size()) ShowThread(threads_[shown_[row]].key);
    });
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(search_);
    leftLayout->addWidget(threadList_, 1);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    addContact_ = new QPushButton(tr("添加到电话簿"), this);
    addContact_->setObjectName(QStringLiteral("addContact"));
    // Push buttons in a QDialog are auto-default, and Enter in the search field could otherwise
    // click one.
    addContact_->setAutoDefault(false);
    // Stays hidden until ShowItems has learned whether the phone book knows the number.
    addContact_->hide();
    connect(addContact_, &QPushButton::clicked, this, &CConversationsDlg::AddToContacts);
    auto* header = new QHBoxLayout;
    header->addWidget(title_, 1);
    header->addWidget(addContact_);

    itemList_ = new QListWidget(this);
    itemList_->setObjectName(QStringLiteral("items"));
    itemList_->setAccessibleName(tr("短信和通话"));
    itemList_->setWordWrap(true);
    itemList_->setSpacing(4);
    itemList_->setSelectionMode(QAbstractItemView::NoSelection);

    replyText_ = new QPlainTextEdit(this);
    replyText_->setObjectName(QStringLiteral("reply"));
    replyText_->setAccessibleName(tr("回复"));
    replyText_->setPlaceholderText(tr("回复的内容"));
    replyText_->setMaximumHeight(80);
    // Tab moves on to the next control instead of putting a tab character into the message.
    replyText_->setTabChangesFocus(true);
    send_ = new QPushButton(tr("发送"), this);
    send_->setObjectName(QStringLiteral("send"));
    send_->setAutoDefault(false);
    connect(send_, &QPushButton::clicked, this, &CConversationsDlg::Reply);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    auto* replyRow = new QHBoxLayout;
    replyRow->addWidget(replyText_, 1);
    replyRow->addWidget(send_, 0, Qt::AlignBottom);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(header);
    rightLayout->addWidget(itemList_, 1);
    rightLayout->addLayout(replyRow);
    rightLayout->addWidget(status_);

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    // The first argument is the pane's index, so the right pane gets stretch 2 and takes the extra
    // width when the window grows.
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(split);

    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
    // Comes after the widgets are made, because it reads the search field at once. The lists stay
    // empty until the answer is posted back.
    Reload();
    resize(760, 480);
    PlaceAtAnchors(*this, at);
}

QString CConversationsDlg::Status() const { return status_->text(); }

// The shown thread as the store has it.
struct CConversationsDlg::ThreadLook {
    std::string key;
    std::vector<ConversationItem> items;
    bool inPhoneBook = false;
};

template <class T>
void CConversationsDlg::Ask(std::function<Result<T>()> look, std::function<void(T&)> show) {
    // The count goes up and down on the window's thread, so it needs no lock. It drops before
    // `show` runs, and a `show` that asks again makes Loading() true once more.
    ++asking_;
    // The job shares ownership of back_, so it has something to post through even if the window
    // has gone. It passes `this` along without using it; just the posted step does.
    StoreWorker().Run([back = back_, look = std::move(look), show = std::move(show), this] {
        Result<T> found = look();
        back->Post([this, found = std::move(found), show] () mutable {
            --asking_;
            if (!found) return ReportStoreFailure(found.failure());
            show(found.value());
        });
    });
}

// Threads and text hits are fetched in one job, so Filter gets a matching pair. If either read
// fails, `show` is not called and the window keeps what it had.
void CConversationsDlg::Reload() {
    struct Threads {
        std::vector<ConversationThread> threads;
        std::vector<std::string> textHits;
    };
    const std::string query = search_->text().toStdString();
    Ask<Threads>(
        [directory = directory_, query]() -> Result<Threads> {
            auto threads = LoadThreads(directory);
            if (!threads) return threads.failure();
            auto hits = SearchThreads(directory, query);
            if (!hits) return hits.failure();
            return Threads{std::move(threads.value()), std::move(hits.value())};
        },
        [this, query](Threads& found) {
            threads_ = std::move(found.threads);
            textHits_ = std::move(found.textHits);
            Filter();
            // Typed on meanwhile: those hits are of an older query.
            if (search_->text().toStdString() != query) Search(search_->text());
            // Opens the current thread again so that new items, such as a reply just sent, appear.
            // It follows the replacement of threads_, because CurrentNumber looks the key up
            // there.
            if (!currentKey_.empty()) ShowThread(currentKey_);
        });
}

// A query that cannot use the index is answered at once from names and numbers, with the old text
// hits dropped. For an indexed one the list stays as it is until the hits arrive, so name matches
// and text matches change together.
void CConversationsDlg::Search(const QString& query) {
    if (!MakeSearchTerms(query.toStdString()).Indexed()) {
        textHits_.clear();
        Filter();
        return;
    }
    Ask<std::vector<std::string>>(
        [directory = directory_, query = query.toStdString()] { return SearchThreads(directory, query); },
        [this, query](std::vector<std::string>& found) {
            if (search_->text() != query) return;  // a later query has its own answer coming
            textHits_ = std::move(found);
            Filter();
        });
}

// Keeps a thread when there is no search, when its texts hold the query, or when its name or
// number matches. Indexes are added in ascending order, so the list keeps the order of threads_.
void CConversationsDlg::Filter() {
    shown_.clear();
    const SearchTerms terms = MakeSearchTerms(search_->text().toStdString());
    const std::set<std::string> byText(textHits_.begin(), textHits_.end());
    for (std::size_t i = 0; i < threads_.size(); ++i) {
        const ConversationThread& t = threads_[i];
        const std::string_view number[] = {t.number};
        if (terms.Empty() || byText.count(t.key) || TermsMatch(terms, t.name, number, {})) shown_.push_back(i);
    }
    FillThreadList();
}

void CConversationsDlg::FillThreadList() {
    // Clearing the list and setting the current item would emit currentRowChanged, which starts
    // ShowThread; its answer can lead back here through ShowItems and refill the list again.
    const QSignalBlocker quiet(threadList_);
    threadList_->clear();
    for (std::size_t i : shown_) {
        const ConversationThread& t = threads_[i];
        auto* item = new QListWidgetItem(threadText(t), threadList_);
        QFont font = item->font();
        font.setBold(t.unread > 0);
        item->setFont(font);
        // When the search has left out the open thread, no row is selected, yet the right side
        // goes on showing it.
        if (t.key == currentKey_) threadList_->setCurrentItem(item);
    }
}

// The number is first turned into the key form that threads are compared by. If the threads have
// not arrived yet, shown_ is empty and the loop does nothing; the row is then selected by
// FillThreadList when Reload's answer comes, since currentKey_ is already set.
void CConversationsDlg::ShowNumber(const std::string& number) {
    if (number.empty()) return;
    ShowThread(NumberKey(number));
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        if (threads_[shown_[row]].key != currentKey_) continue;
        const QSignalBlocker quiet(threadList_);
        threadList_->setCurrentRow(static_cast<int>(row));
    }
}

void CConversationsDlg::ShowThread(const std::string& key) {
    // Must be set before the request is built, because CurrentNumber in the capture list reads it.
    // Number and phone-book table are captured as copies here, so the worker does not reach into
    // the window's members.
    currentKey_ = key;
    Ask<ThreadLook>(
        [directory = directory_, key, number = CurrentNumber(), contacts = ContactsTable]() mutable
            -> Result<ThreadLook> {
            auto items = LoadConversation(directory, key);
            if (!items) return items.failure();
            // A phone book that cannot say leaves the button there.
            const auto known = contacts.Find(number);
            return ThreadLook{key, std::move(items.value()), known && known.value()};
        },
        [this](ThreadLook& look) {
            // With a click on A and then on B, the answer for A finds currentKey_ at B and is
            // dropped.
            if (look.key == currentKey_) ShowItems(look);
        });
}

void CConversationsDlg::ShowItems(ThreadLook& look) {
    items_ = std::move(look.items);
    // Points into threads_, which nothing in this method resizes, so it is still good at the end.
    // It is null for a number that has no thread in the list, and the title then shows the key.
    ConversationThread* thread = CurrentThread();
    const std::string number = CurrentNumber();
    title_->setText(thread && !thread->name.empty() ? QStringLiteral("%1  %2").arg(q(thread->name), q(number)) : q(number));
    addContact_->setVisible(!look.inPhoneBook);
    itemList_->clear();
    std::vector<long long> unread;
    for (const ConversationItem& item : items_) {
        auto* row = new QListWidgetItem(itemText(item), itemList_);
        const bool mine = item.kind == ItemKind::Sent || item.kind == ItemKind::Dialled;
        row->setTextAlignment(item.kind == ItemKind::Sent || item.kind == ItemKind::Received
                                  ? (mine ? Qt::AlignRight : Qt::AlignLeft)
                                  : Qt::AlignHCenter);
        // Bubbles of their own colours, readable on a light or a dark skin.
        if (item.kind == ItemKind::Sent || item.kind == ItemKind::Received) {
            row->setBackground(item.kind == ItemKind::Sent ? QColor(0xdc, 0xf0, 0xdc) : QColor(0xee, 0xf2, 0xf7));
            row->setForeground(QColor(0x1f, 0x29, 0x37));
        } else {
            row->setForeground(QColor(0x8a, 0x93, 0xa3));
        }
        // One item can carry several row keys, and all of them are collected so that the whole
        // message is marked.
        if (item.unread)
            for (long long k : item.keys) unread.push_back(k);
    }
    itemList_->scrollToBottom();
    if (unread.empty()) return;
    // Shown now: the thread's messages are read.
    StoreWorker().Run([path = CDbTable(directory_, "sms_get").FilePath(), unread, mainWindow = mainWindow_] {
        if (MarkRead(path, unread) == 1) PostMessage(mainWindow, UM_UNREAD_CHANGED);
    });
    // The copies held here are updated without waiting for the worker, so the bold row goes at
    // once. Refilling is enough, because the filter does not look at unread counts.
    for (ConversationItem& item : items_) item.unread = false;
    if (thread) thread->unread = 0;
    FillThreadList();
}

// The pointer is valid until Reload's answer replaces threads_, so it must not be kept across
// requests.
ConversationThread* CConversationsDlg::CurrentThread() {
    const auto thread = std::find_if(threads_.begin(), threads_.end(),
                                     [&](const ConversationThread& t) { return t.key == currentKey_; });
    return thread == threads_.end() ? nullptr : &*thread;
}

// The fallback to the key lets Reply and AddToContacts work for a number given to ShowNumber that
// has no thread yet.
std::string CConversationsDlg::CurrentNumber() {
    const ConversationThread* thread = CurrentThread();
    return thread ? thread->number : currentKey_;
}

// The button stays disabled until HandleEvent brings the outcome, so one reply is under way at a
// time. The text is left in the box, ready for another try if sending fails.
void CConversationsDlg::Reply() {
    const QString text = replyText_->toPlainText();
    if (text.isEmpty() || currentKey_.empty()) return;
    send_->setEnabled(false);
    status_->setText(tr("正在发送短信！"));
    PostEvent(mainWindow_, UM_CONVERSATION_SEND, MessagePair{CurrentNumber(), text.toStdString()});
}

// Plain messages mean nothing to this window; the outcome of a reply needs a payload and arrives
// through HandleEvent.
LRESULT CConversationsDlg::HandleMessage(UINT, WPARAM, LPARAM) { return 0; }

LRESULT CConversationsDlg::HandleEvent(UINT msg, const std::any& event) {
    // The pointer form of any_cast gives null for another payload type instead of throwing, so
    // foreign events are simply ignored.
    const auto* outcome = std::any_cast<SendOutcome>(&event);
    if (!outcome || msg != UM_CONVERSATION_SENT) return 0;
    // Enabled again after a failure too; just a success clears the text and reloads the thread.
    send_->setEnabled(true);
    status_->setText(q(outcome->text));
    if (outcome->sent) {
        replyText_->clear();
        Reload();
    }
    return 0;
}

void CConversationsDlg::AddToContacts() {
    if (currentKey_.empty()) return;
    // The callback reloads, so a newly stored name reaches the list and title and the button is
    // hidden.
    AddNumberToContacts(this, CurrentNumber(), skinFile_, [this] { Reload(); });
}

// OK, Cancel and the close box of a QDialog all end in done, so one override covers them. The
// message is posted, not sent, so the main window handles it after this call has returned and does
// not destroy the dialog in the middle of it.
void CConversationsDlg::done(int result) {
    PostMessage(mainWindow_, UM_CONVERSATIONS_CLOSED);
    QDialog::done(result);
}

} // namespace nb
