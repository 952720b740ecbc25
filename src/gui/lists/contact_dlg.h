#pragma once
// Edits one phone-book entry. The mobile number takes digits only, at most
// 13; the postal code digits only, at most 10; the home and work numbers
// take anything, so an extension after "-" or "*" can be kept.
#include "core/store/db_table.h"

#include <QCoreApplication>
#include <QDialog>

class QLineEdit;

namespace nb {

class CContactDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CContactDlg)

public:
    // `skinFile`: the secondary skin; empty keeps the plain look.
    explicit CContactDlg(const QString& skinFile = {}, QWidget* parent = nullptr);

    // Copies the twelve fields the dialog shows.
    void Fill(const ContactRecord& record);
    // A fresh record with the twelve fields; the others come out empty.
    ContactRecord Record() const;

    // The field behind a control id ("1028" ... "1038", "1027").
    QLineEdit* Field(const QString& id) const;

private:
    QLineEdit* AddField(const QString& id, int maxLength = 0, const QString& digitsPattern = {});
};

} // namespace nb
