/*
 * Puts the question to the user between reading a contact file and writing it to the book. The
 * constructor turns the plan and the refused lines into texts and button states once and keeps
 * neither; afterwards the dialog answers from its widgets alone. Nothing is stored here: accepting
 * only ends the dialog, and the caller has to read MergeMatches() before the dialog is deleted.
 */
#include "gui/lists/import_preview_dlg.h"

#include "gui/skin/window_skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nb {
namespace {

// A file of thousands of bad lines lists the first of them.
constexpr std::size_t kReasonsShown = 500;

} // namespace

QString CImportPreviewDlg::ReasonText(const RefusedCard& refused) {
    QString why;
    switch (refused.why) {
    case CardRefusal::NoNameOrNumber: why = tr("没有姓名和号码"); break;
    case CardRefusal::CutShort: why = tr("不完整（名片没有结束，或引号没有配对）"); break;
    case CardRefusal::BadLine: why = tr("无法识别的行"); break;
    case CardRefusal::WrongColumns: why = tr("列数与标题行不同"); break;
    }
    return tr("第 %1 行：%2").arg(refused.line).arg(why);
}

CImportPreviewDlg::CImportPreviewDlg(const ImportPlan& plan, const std::vector<RefusedCard>& refused,
                                     const QString& skinFile, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("importPreview"));
    setWindowTitle(tr("导入联系人"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setText(tr("新联系人：%1\n号码与已有联系人相同：%2\n无法导入：%3")
                          .arg(plan.fresh.size())
                          .arg(plan.matches.size())
                          .arg(refused.size()));
    reasons_ = new QListWidget(this);
    reasons_->setObjectName(QStringLiteral("reasons"));
    for (std::size_t i = 0; i < refused.size() && i < kReasonsShown; ++i) reasons_->addItem(ReasonText(refused[i]));
    // With 620 refused lines the list holds 500 reasons and a last entry naming the other 120;
    // with exactly 500 there is no such entry.
    if (refused.size() > kReasonsShown) reasons_->addItem(tr("……还有 %1 行").arg(refused.size() - kReasonsShown));
    reasons_->setVisible(!refused.empty());

    merge_ = new QRadioButton(tr("合并到已有联系人（只填入它没有的内容）"), this);
    merge_->setObjectName(QStringLiteral("merge"));
    auto* skip = new QRadioButton(tr("跳过这些联系人"), this);
    skip->setObjectName(QStringLiteral("skip"));
    // Radio buttons under one parent exclude each other, so merge_ alone tells the choice. Without
    // matches both are hidden and merge_ stays checked, which then has nothing to act on.
    merge_->setChecked(true);
    merge_->setVisible(!plan.matches.empty());
    skip->setVisible(!plan.matches.empty());

    import_ = new QPushButton(tr("导入"), this);
    import_->setObjectName(QStringLiteral("import"));
    // With neither new nor matching contacts there is nothing to write, and cancelling is the only
    // button left.
    import_->setEnabled(!plan.fresh.empty() || !plan.matches.empty());
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(import_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(import_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(reasons_, 1);
    layout->addWidget(merge_);
    layout->addWidget(skip);
    layout->addLayout(buttons);
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
    resize(420, refused.empty() ? 200 : 360);
}

bool CImportPreviewDlg::MergeMatches() const { return merge_->isChecked(); }
QString CImportPreviewDlg::Summary() const { return summary_->text(); }

QStringList CImportPreviewDlg::Reasons() const {
    QStringList out;
    for (int i = 0; i < reasons_->count(); ++i) out << reasons_->item(i)->text();
    return out;
}

} // namespace nb
