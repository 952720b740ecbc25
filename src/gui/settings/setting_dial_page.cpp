/*
 * Edits the two numbers of the dialling page and lets them out only once they are checked. The
 * text fields hold what the user types, while minSignal_ and checkCount_ hold the last accepted
 * numbers. ReadBack moves text into the members through ReadField, and Store copies the members,
 * so ReadBack has to succeed before Store can deliver new input.
 */
#include "gui/settings/setting_dial_page.h"

#include "gui/skin/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nb {
namespace {

QLineEdit* numberField(const char* id, int value, QWidget* parent) {
    auto* edit = new QLineEdit(QString::number(value), parent);
    edit->setObjectName(QString::fromLatin1(id));
    // Ten characters can still exceed an int: 9999999999 makes toInt fail in ReadField and is
    // refused as not being an integer.
    edit->setMaxLength(10);
    edit->setFixedWidth(64);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

CSetting_Dial_page::CSetting_Dial_page(const SheetValues& values, QWidget* parent)
    : CSettingPage(parent), minSignal_(values.minSignal), checkCount_(values.checkCount) {
    setObjectName(QStringLiteral("222"));
    minEdit_ = numberField("1027", minSignal_, this);
    countEdit_ = numberField("1028", checkCount_, this);
    auto* minLabel = new QLabel(tr("请设定最低可靠拨号上网信号值（0-31） "), this);
    auto* countLabel = new QLabel(tr("请设定需要检测信号的次数（1-10） "), this);
    minLabel->setBuddy(minEdit_);
    countLabel->setBuddy(countEdit_);
    minEdit_->setAccessibleName(minLabel->text().trimmed());
    countEdit_->setAccessibleName(countLabel->text().trimmed());
    for (QLineEdit* edit : {minEdit_, countEdit_})
        connect(edit, &QLineEdit::textEdited, this, [this] { MarkModified(); });

    auto* hint = new QLabel(tr("拨号前取最近若干次信号的平均值，不高于最低值时先询问是否继续拨号。"), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: palette(mid);"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(minLabel, 0, 0);
    grid->addWidget(minEdit_, 0, 1);
    grid->addWidget(countLabel, 1, 0);
    grid->addWidget(countEdit_, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(16);
    layout->addLayout(grid);
    layout->addWidget(hint);
    layout->addStretch(1);
}

bool CSetting_Dial_page::ReadField(QLineEdit* edit, int low, int high, int& value) {
    bool isInteger = false;
    // Surrounding blanks are accepted, so " 12 " reads as 12; empty text fails the conversion.
    const int v = edit->text().trimmed().toInt(&isInteger);
    QString problem;
    if (!isInteger) problem = tr("请键入一个整数。");
    else if (v < low || v > high)
        problem = tr("请填入一个在%1和%2之间的整数。").arg(low).arg(high);
    // The text is left selected so that typing replaces it. `value` stays untouched on this path.
    if (!problem.isEmpty()) {
        ui::MessageBox(this, problem, QMessageBox::Warning);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = v;
    return true;
}

bool CSetting_Dial_page::ReadBack() {
    // Works on copies so that both numbers are accepted or neither is. With a count of 5 and a
    // minimum of 40, the count passes, the minimum is refused, and checkCount_ keeps its former
    // number. The count is checked first, so its message comes first when both are wrong.
    int count = checkCount_, minimum = minSignal_;
    if (!ReadField(countEdit_, 1, kCheckCountHighest, count)) return false;
    if (!ReadField(minEdit_, 0, kMinSignalHighest, minimum)) return false;
    checkCount_ = count;
    minSignal_ = minimum;
    return true;
}

void CSetting_Dial_page::Store(SheetValues& values) const {
    // Takes the accepted numbers, not the text on screen.
    values.minSignal = minSignal_;
    values.checkCount = checkCount_;
}

} // namespace nb
