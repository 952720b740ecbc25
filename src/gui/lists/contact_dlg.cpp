/*
 * Builds a form for one contact record and moves its values between the record's string members
 * and line edits. A single table pairs each control id with a pointer to member, and both copying
 * directions walk that table, so the object names of the edits are the link between form and
 * record. The constructor has to create an edit for every id in the table before either copy runs.
 */
#include "gui/lists/contact_dlg.h"

#include "gui/skin/window_skin.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace nb {
namespace {

// The id is the object name of a line edit and the pointer to member picks the string, so one loop
// serves all fields. A new field needs a row here and an AddField call with the same id, because
// Fill and Record use the edit they look up without testing for null.
struct FieldBinding {
    const char* id;
    std::string ContactRecord::*field;
};

// The twelve fields of the dialog and where each lives in a record.
constexpr FieldBinding kFields[] = {
    {"1028", &ContactRecord::LastName},        {"1029", &ContactRecord::FirstName},
    {"1030", &ContactRecord::MobilePhone},     {"1031", &ContactRecord::HomePhone},
    {"1033", &ContactRecord::WorkPhone},       {"1032", &ContactRecord::EmailAddress},
    {"1034", &ContactRecord::BusinessCountry}, {"1035", &ContactRecord::BusinessState},
    {"1036", &ContactRecord::BusinessCity},    {"1037", &ContactRecord::BusinessStreet},
    {"1038", &ContactRecord::PostalCode},      {"1027", &ContactRecord::ContactId},
};

// The buddy link ties the caption to its edit, which lets Qt's accessibility name a field that has
// no name of its own.
QLabel* labelFor(const QString& text, QLineEdit* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CContactDlg::CContactDlg(const QString& skinFile, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("147"));
    setWindowTitle(tr("电话簿记录"));

    auto* person = new QGroupBox(tr("联系方式"), this);
    auto* personGrid = new QGridLayout(person);
    auto* place = new QGroupBox(tr("地址"), this);
    auto* placeGrid = new QGridLayout(place);
    // Each pair takes two grid columns, the label at `column` and the edit beside it, so starting
    // at 0 and 2 gives two pairs in a row. The street passes a span of 3 and fills columns 1 to 3.
    // Adding an edit to the grid also makes it a child of the group box.
    const auto put = [](QGridLayout* grid, int row, int column, const QString& label, QLineEdit* field,
                        int span = 1) {
        grid->addWidget(labelFor(label, field, grid->parentWidget()), row, column);
        grid->addWidget(field, row, column + 1, 1, span);
    };
    const QString digits = QStringLiteral("[0-9]*");
    put(personGrid, 0, 0, tr("姓"), AddField(QStringLiteral("1028")));
    put(personGrid, 0, 2, tr("名"), AddField(QStringLiteral("1029")));
    put(personGrid, 1, 0, tr("手机号码"), AddField(QStringLiteral("1030"), 13, digits));
    put(personGrid, 1, 2, tr("家庭电话"), AddField(QStringLiteral("1031")));
    put(personGrid, 2, 0, tr("工作电话"), AddField(QStringLiteral("1033")));
    put(personGrid, 2, 2, QStringLiteral("Email"), AddField(QStringLiteral("1032")));
    put(placeGrid, 0, 0, tr("国家"), AddField(QStringLiteral("1034")));
    put(placeGrid, 0, 2, tr("省"), AddField(QStringLiteral("1035")));
    put(placeGrid, 1, 0, tr("市"), AddField(QStringLiteral("1036")));
    put(placeGrid, 1, 2, tr("邮编"), AddField(QStringLiteral("1038"), 10, digits));
    put(placeGrid, 2, 0, tr("街道"), AddField(QStringLiteral("1037")), 3);
    // The stretch goes to the edit columns, so the labels in 0 and 2 keep their natural width when
    // the dialog grows.
    for (QGridLayout* grid : {personGrid, placeGrid}) {
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
    }
    // The key travels with the record but is never shown or edited.
    QLineEdit* id = AddField(QStringLiteral("1027"));
    // It is in no layout and so takes no room; as a named child of the dialog it is still found by
    // Field, and Record hands back the key that Fill put in.
    id->setReadOnly(true);
    id->hide();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    // Accepting just ends the dialog with a result code; the edits keep their texts, so the caller
    // reads Record() afterwards.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(person);
    layout->addWidget(place);
    layout->addWidget(buttons);
    setMinimumWidth(460);
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
}

// A maxLength of 0 and an empty pattern mean no limit. The validator holds back typing, not text
// set from code, while the length limit cuts both. "[0-9]*" also matches an empty text, so such a
// field may stay blank.
QLineEdit* CContactDlg::AddField(const QString& id, int maxLength, const QString& digitsPattern) {
    auto* field = new QLineEdit(this);
    field->setObjectName(id);
    if (maxLength > 0) field->setMaxLength(maxLength);
    if (!digitsPattern.isEmpty())
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(digitsPattern), field));
    return field;
}

// The search goes down the whole widget tree, which is needed because the edits sit inside the
// group boxes. An unknown id gives null.
QLineEdit* CContactDlg::Field(const QString& id) const { return findChild<QLineEdit*>(id); }

// Every bound edit is overwritten, so an empty member clears what an earlier record left there.
void CContactDlg::Fill(const ContactRecord& record) {
    for (const FieldBinding& b : kFields)
        Field(QString::fromLatin1(b.id))->setText(QString::fromStdString(record.*b.field));
}

// Texts are taken as typed, without trimming. A dialog that was never filled gives an empty
// ContactId.
ContactRecord CContactDlg::Record() const {
    ContactRecord record;
    for (const FieldBinding& b : kFields)
        record.*b.field = Field(QString::fromLatin1(b.id))->text().toStdString();
    return record;
}

} // namespace nb
