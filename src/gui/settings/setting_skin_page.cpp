/*
 * Lists the usable skin folders, shows the picture and description of the selected one, and keeps
 * the choice in skin_ until Store copies it into the sheet's values. Fill builds the list, selects
 * the row of the current skin and calls Preview(false); a later change of row reaches
 * Preview(true) through the list's signal. Code here that changes the list itself blocks that
 * signal first, so that only a change from outside counts as the user's. A skin becomes skin_ only
 * after its tip.txt has been read.
 */
#include "gui/settings/setting_skin_page.h"

#include "gui/skin/skin_look.h"
#include "gui/skin/skin_preview.h"
#include "gui/skin/skin_tip.h"
#include "gui/skin/translation.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>

namespace nb {
namespace {

const QSize kPictureBox{150, 200};

bool hasSkinFiles(const QDir& folder) {
    // All four must be regular files: a folder named "tip.txt" does not count, and one missing
    // file rules the skin out.
    for (const char* file : {"main.000", "sub.000", "OutLine.bmp", "tip.txt"})
        if (!QFileInfo(folder.filePath(QString::fromLatin1(file))).isFile()) return false;
    return true;
}

// The shipped picture shows the skin's Chinese texts: in English the
// skin is drawn anew, in the texts the user reads.
QImage SkinPicture(const QDir& folder) {
    if (ui::EnglishInstalled()) {
        const QImage drawn = ui::RenderSkinPreview(folder.filePath(QStringLiteral("main.000")), kPictureBox);
        // A skin that cannot be drawn falls through to its shipped picture, Chinese texts and all.
        if (!drawn.isNull()) return drawn;
    }
    const QImage shipped = ui::ReadSkinBitmap(folder.filePath(QStringLiteral("OutLine.bmp")));
    // Scaled to fit inside the box with its proportions kept: a 300x200 bitmap becomes 150x100,
    // and the label centres it. A null image is passed on as it is, for Preview to handle.
    return shipped.isNull() ? shipped : shipped.scaled(kPictureBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QStringList UsableSkinFolders(const QString& skinRoot) {
    QStringList usable;
    const QDir root(skinRoot);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!name.startsWith(QLatin1Char('.')) && hasSkinFiles(QDir(root.filePath(name)))) usable << name;
    }
    return usable;
}

CSetting_Skin_page::CSetting_Skin_page(const SheetValues& values, const QString& programDir, QWidget* parent)
    : CSettingPage(parent), skinRoot_(programDir + QStringLiteral("/skin")), skin_(QString::fromStdString(values.skin)) {
    setObjectName(QStringLiteral("192"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1035"));
    list_->setAccessibleName(tr("皮肤"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFixedWidth(130);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("1080"));
    picture_->setFixedSize(kPictureBox);
    picture_->setAlignment(Qt::AlignCenter);
    auto* about = new QGroupBox(tr("说明"), this);
    text_ = new QLabel(about);
    text_->setObjectName(QStringLiteral("1081"));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* aboutLayout = new QVBoxLayout(about);
    aboutLayout->setContentsMargins(10, 8, 10, 8);
    aboutLayout->addWidget(text_, 1);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { Preview(true); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    layout->addWidget(list_);
    layout->addWidget(picture_, 0, Qt::AlignTop);
    layout->addWidget(about, 1);
}

void CSetting_Skin_page::Fill() {
    {
        // Keeps any row change raised while filling from reaching Preview(true), which could mark
        // the page modified.
        const QSignalBlocker quiet(list_);
        for (const QString& folder : UsableSkinFolders(skinRoot_)) {
            // Shown in the user's language; the folder's own name is the setting.
            auto* item = new QListWidgetItem(ui::SkinText(folder), list_);
            // RowOf, Preview and skin_ all work with this folder name, never with the translated
            // label.
            item->setData(Qt::UserRole, folder);
        }
    }
    // RowOf gives -1 when the saved skin's folder is gone, and max turns that into row 0.
    // Preview(false) then takes the first skin into skin_ without marking the page modified. With
    // an empty list no row is selected and Preview only clears the page.
    SelectRow(std::max(RowOf(skin_), 0));
    Preview(false);
}

int CSetting_Skin_page::RowOf(const QString& folder) const {
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->data(Qt::UserRole).toString() == folder) return row;
    return -1;
}

void CSetting_Skin_page::SelectRow(int row) {
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(row);
}

void CSetting_Skin_page::Preview(bool byUser) {
    QListWidgetItem* item = list_->currentItem();
    if (!item) {
        picture_->clear();
        text_->clear();
        return;
    }
    const QString name = item->data(Qt::UserRole).toString();
    const QDir folder(skinRoot_ + QLatin1Char('/') + name);
    const std::optional<QString> tip = ui::ReadSkinTip(folder.filePath(QStringLiteral("tip.txt")));
    if (!tip) {
        {
            const QSignalBlocker quiet(list_);
            // Deleting an item takes it out of the list and can move the current row; without the
            // block that would enter Preview again from inside this call.
            delete item;
        }
        // Goes back to the skin chosen before, or to the first row if that one is gone. With skin_
        // "B" and an unreadable "C" clicked, "C" disappears and "B" is shown again, unmodified.
        // Each retry has one row fewer, so the recursion ends at the empty list at the latest.
        SelectRow(std::max(RowOf(skin_), 0));
        Preview(byUser);
        return;
    }
    const QImage picture = SkinPicture(folder);
    // An empty pixmap is set on failure, so the picture of the skin shown before does not stay
    // beside the new description.
    picture_->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    text_->setText(ui::SkinText(tip->trimmed()));
    if (name == skin_) return;
    skin_ = name;
    if (byUser) MarkModified();
}

void CSetting_Skin_page::Store(SheetValues& values) const { values.skin = skin_.toStdString(); }

QString CSetting_Skin_page::description() const { return text_->text(); }

bool CSetting_Skin_page::hasPicture() const { return !picture_->pixmap().isNull(); }

} // namespace nb
