#pragma once
// The sheet's "皮肤" page: which skin folder the program uses from its next
// start, with each skin's picture and description.
#include "gui/settings/setting_page.h"

#include <QCoreApplication>
#include <QStringList>

class QLabel;
class QListWidget;

namespace nb {

// The subfolders of `skinRoot` (in name order, none starting with ".") that
// hold all of "main.000", "sub.000", "OutLine.bmp" and "tip.txt".
QStringList UsableSkinFolders(const QString& skinRoot);

class CSetting_Skin_page final : public CSettingPage {
    Q_DECLARE_TR_FUNCTIONS(CSetting_Skin_page)

public:
    // The skins are the folders of programDir/skin.
    CSetting_Skin_page(const SheetValues& values, const QString& programDir, QWidget* parent = nullptr);

    void Store(SheetValues& values) const override;

    QListWidget* list() const { return list_; }
    const QString& skin() const { return skin_; }
    QString description() const;
    bool hasPicture() const;

protected:
    void Fill() override;

private:
    // Shows the selected skin; one whose description cannot be read leaves
    // the list and the skin chosen before stays.
    void Preview(bool byUser);
    void SelectRow(int row);
    // The row of a skin folder, -1 for none.
    int RowOf(const QString& folder) const;

    QString skinRoot_;
    QString skin_;
    QListWidget* list_;
    QLabel* picture_;
    QLabel* text_;
};

} // namespace nb
