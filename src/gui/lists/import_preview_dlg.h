#pragma once
// What an import of contacts would do, shown before anything is written:
// how many are new, how many have the number of an existing entry (merged
// into it or skipped, as the user chooses), how many were refused and why.
#include "core/store/contact_cards.h"

#include <QCoreApplication>
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace nb {

class CImportPreviewDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CImportPreviewDlg)

public:
    CImportPreviewDlg(const ImportPlan& plan, const std::vector<RefusedCard>& refused, const QString& skinFile = {},
                      QWidget* parent = nullptr);

    // Matching entries take the imported fields they lack; else they stay.
    bool MergeMatches() const;
    QString Summary() const;
    QStringList Reasons() const;
    QPushButton* ImportButton() const { return import_; }

    static QString ReasonText(const RefusedCard& refused);

private:
    QLabel* summary_;
    QListWidget* reasons_;
    QRadioButton* merge_;
    QPushButton* import_;
};

} // namespace nb
