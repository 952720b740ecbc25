/*
 * Builds a titled window with labelled read-only fields above a single button that accepts it. The
 * constructor sets up the frame with form_ still empty; a derived class then fills it through
 * AddLine and AddText, one row per call. Each field carries its control id as object name, which
 * is how FieldText finds it again.
 */
#include "gui/lists/record_detail_dlg.h"

#include "gui/skin/window_skin.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nb {

CRecordDetailDlg::CRecordDetailDlg(const QString& id, const QString& title, const QString& skinFile,
                                   QWidget* parent)
    : QDialog(parent), form_(new QFormLayout) {
    setObjectName(id);
    setWindowTitle(title);
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form_->setHorizontalSpacing(10);
    form_->setVerticalSpacing(8);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    // form_ has no parent until here; adding it hands it to the dialog's layout, which then owns
    // it.
    layout->addLayout(form_);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
}

void CRecordDetailDlg::AddLine(const QString& id, const QString& label, const std::string& text, bool enabled) {
    auto* field = new QLineEdit(QString::fromStdString(text), this);
    field->setObjectName(id);
    field->setReadOnly(true);
    field->setEnabled(enabled);
    // Shows a long text from its start; the cursor would otherwise stand at the end and scroll the
    // beginning away.
    field->setCursorPosition(0);
    form_->addRow(label, field);
}

void CRecordDetailDlg::AddText(const QString& id, const QString& label, const std::string& text) {
    auto* field = new QPlainTextEdit(QString::fromStdString(text), this);
    field->setObjectName(id);
    field->setReadOnly(true);
    field->setMinimumHeight(110);
    form_->addRow(label, field);
}

// Tries a one-line field first, then a text one; an id that no field has gives an empty string.
QString CRecordDetailDlg::FieldText(const QString& id) const {
    if (const auto* line = findChild<QLineEdit*>(id)) return line->text();
    if (const auto* text = findChild<QPlainTextEdit*>(id)) return text->toPlainText();
    return {};
}

} // namespace nb
