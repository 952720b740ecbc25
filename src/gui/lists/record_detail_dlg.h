#pragma once
// A small modal dialog that shows one history row in read-only fields, with
// "确定" to close it.
#include <QCoreApplication>
#include <QDialog>
#include <string>

class QFormLayout;

namespace nb {

class CRecordDetailDlg : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CRecordDetailDlg)

public:
    // The text of the field with a control id, for those who read it back.
    QString FieldText(const QString& id) const;

protected:
    CRecordDetailDlg(const QString& id, const QString& title, const QString& skinFile, QWidget* parent);
    // A one-line field; a disabled one is shown greyed, as the name is.
    void AddLine(const QString& id, const QString& label, const std::string& text, bool enabled = true);
    void AddText(const QString& id, const QString& label, const std::string& text);

private:
    QFormLayout* form_;
};

} // namespace nb
