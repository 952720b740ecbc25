/*
 * Offers phone book entries for the recipient being typed. OnEdited numbers each edit and sends
 * the lookup to a worker, which hands its choices back through back_ to Offer; Take then writes
 * the chosen number into the field. The shared counter asked_ ties these steps together: an answer
 * whose number is no longer the latest is dropped, on the worker before the search and again in
 * Offer.
 */
#include "gui/pages/number_completer.h"

#include "core/card/sms_parts.h"
#include "gui/shell/way_back.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QWindow>

namespace nb {

CNumberCompleter::CNumberCompleter(QLineEdit* field, Recipients recipients)
    : QObject(field),
      field_(field),
      recipients_(recipients),
      model_(new QStandardItemModel(this)),
      completer_(new QCompleter(model_, this)),
      asked_(std::make_shared<std::atomic<std::uint64_t>>(0)),
      back_(std::make_shared<WayBack>(this)) {
    setObjectName(QStringLiteral("numberCompleter"));
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    // Not the field's own completer: that one would replace every recipient.
    completer_->setWidget(field_);
    // Ahead of the completer's own filter, which swallows such a click.
    completer_->popup()->setAttribute(Qt::WA_NoMouseReplay);
    // Qt runs the filter installed last first. The popup() call has already created the list with
    // the completer's filter, so this one precedes it.
    completer_->popup()->installEventFilter(this);
    // textEdited reports typing only, so the setText in Take does not start another search.
    connect(field_, &QLineEdit::textEdited, this, &CNumberCompleter::OnEdited);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { Take(index.data(Qt::UserRole).toString()); });
}

// Closes the way back before any member is destroyed, as the answers posted through it call Offer
// on this object.
CNumberCompleter::~CNumberCompleter() { back_->Close(); }

namespace {

// Gives a press to the window under it again, as if no list had been open.
// At once: a queued copy would share the pointer's state with the release
// of a quick tap that overtakes it, and land where the release was.
void PassOn(const QMouseEvent& press) {
    QWidget* under = QApplication::widgetAt(press.globalPosition().toPoint());
    QWindow* window = under ? under->window()->windowHandle() : nullptr;
    if (!window) return;
    const QPointF local = window->mapFromGlobal(press.globalPosition());
    QMouseEvent again(QEvent::MouseButtonPress, local, local, press.globalPosition(), press.button(), press.buttons(),
                      press.modifiers(), press.pointingDevice());
    QCoreApplication::sendEvent(window, &again);
}

} // namespace

bool CNumberCompleter::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* popup = completer_->popup();
    // Everything but a press outside the list returns false and takes its usual course. An open
    // popup also receives presses made elsewhere, hence the check against its rectangle.
    if (watched != popup || event->type() != QEvent::MouseButtonPress) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (popup->rect().contains(popup->mapFromGlobal(press->globalPosition().toPoint()))) return false;
    // Hidden first, so that PassOn finds the widget beneath and not the list.
    popup->hide();
    PassOn(*press);
    return true;
}

int CNumberCompleter::SegmentStart(const QString& text) const {
    if (recipients_ == Recipients::One) return 0;
    const std::string utf8 = text.toStdString();
    // LastRecipientAt counts UTF-8 bytes while QString counts UTF-16 units, so the prefix is
    // converted back and measured. If the last part of "李,138" starts at byte 4, the prefix "李,"
    // gives 2.
    return static_cast<int>(QString::fromStdString(utf8.substr(0, LastRecipientAt(utf8))).size());
}

void CNumberCompleter::OnEdited(const QString& text) {
    const QString segment = text.mid(SegmentStart(text)).trimmed();
    // Counted even for an empty segment, so that clearing the field also makes a pending answer
    // outdated.
    const std::uint64_t edit = ++*asked_;
    if (segment.isEmpty()) {
        answered_ = edit;
        completer_->popup()->hide();
        return;
    }
    constexpr std::size_t kEntries = 50;  // more than a popup shows
    // The worker holds its own shares of asked and back and merely passes `this` along; the object
    // is used only in the closure posted back.
    worker_.Post([asked = asked_, back = back_, contacts = ContactsTable, edit, segment, this] {
        if (*asked != edit) return;
        // A store that cannot answer offers nothing; typing goes on.
        auto found = FindNumberChoices(contacts, segment.toStdString(), kEntries);
        std::vector<NumberChoice> choices = found ? std::move(found.value()) : std::vector<NumberChoice>{};
        back->Post([this, edit, segment, choices = std::move(choices)] { Offer(edit, segment, choices); });
    });
}

void CNumberCompleter::Offer(std::uint64_t edit, const QString& part, const std::vector<NumberChoice>& choices) {
    if (edit != *asked_) return;
    answered_ = edit;
    model_->clear();
    for (const NumberChoice& c : choices) {
        auto* item = new QStandardItem(QString::fromStdString(c.label));
        item->setData(QString::fromStdString(c.number), Qt::UserRole);
        model_->appendRow(item);
    }
    // The completer filters the new rows by this text once more, against their labels, so the list
    // can stay closed although the store found entries.
    completer_->setCompletionPrefix(part);
    if (completer_->completionCount() > 0) completer_->complete();
    else completer_->popup()->hide();
}

void CNumberCompleter::Take(const QString& number) {
    const QString text = field_->text();
    QString kept = text.left(SegmentStart(text));
    // Keeps earlier recipients and parts them from the new one: with the last part of "111,22"
    // starting at 4, choosing 222 gives "111, 222".
    if (!kept.isEmpty() && !kept.endsWith(QLatin1Char(' '))) kept += QLatin1Char(' ');
    field_->setText(kept + number);
}

} // namespace nb
