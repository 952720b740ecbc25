#include "gui/pages/number_completer.h"

#include "core/card/sms_parts.h"
#include "core/store/db_table.h"
#include "core/store/number_choices.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

namespace nb {

CNumberCompleter::CNumberCompleter(QLineEdit* field, Recipients recipients)
    : QObject(field),
      field_(field),
      recipients_(recipients),
      model_(new QStandardItemModel(this)),
      completer_(new QCompleter(model_, this)) {
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    // Not the field's own completer: that one would replace every recipient.
    completer_->setWidget(field_);
    connect(field_, &QLineEdit::textEdited, this, &CNumberCompleter::OnEdited);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { Take(index.data(Qt::UserRole).toString()); });
}

void CNumberCompleter::Reload() {
    std::vector<ContactRecord> contacts;
    int count = 0;
    ContactsTable.LoadAll(contacts, count);
    model_->clear();
    for (const NumberChoice& c : NumberChoices(contacts)) {
        auto* item = new QStandardItem(QString::fromStdString(c.label));
        item->setData(QString::fromStdString(c.number), Qt::UserRole);
        model_->appendRow(item);
    }
}

int CNumberCompleter::SegmentStart(const QString& text) const {
    if (recipients_ == Recipients::One) return 0;
    const std::string utf8 = text.toStdString();
    return static_cast<int>(QString::fromStdString(utf8.substr(0, LastRecipientAt(utf8))).size());
}

void CNumberCompleter::OnEdited(const QString& text) {
    const QString segment = text.mid(SegmentStart(text)).trimmed();
    if (segment.isEmpty()) {
        completer_->popup()->hide();
        return;
    }
    completer_->setCompletionPrefix(segment);
    if (completer_->completionCount() > 0) completer_->complete();
    else completer_->popup()->hide();
}

void CNumberCompleter::Take(const QString& number) {
    const QString text = field_->text();
    QString kept = text.left(SegmentStart(text));
    if (!kept.isEmpty() && !kept.endsWith(QLatin1Char(' '))) kept += QLatin1Char(' ');
    field_->setText(kept + number);
}

} // namespace nb
