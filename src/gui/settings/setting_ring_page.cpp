/*
 * Lets the user pick one sound per list, listen to it, and set two check boxes. Fill loads the
 * lists from the sound folders on the first activation; afterwards OnChosen and Browse keep ring_
 * and sms_ in step with the selected rows. active_ remembers which list was used last, and Play
 * takes its sound from there. Each change goes through MarkModified, and Store hands over the
 * paths and the state of the boxes.
 */
#include "gui/settings/setting_ring_page.h"

#include "gui/settings/sound_file_names.h"
#include "gui/skin/message_box.h"
#include "gui/skin/translation.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QPolygonF>
#include <QVBoxLayout>

namespace nb {
namespace {

// Every row carries its full path under this role; the visible text is only a display name and
// cannot identify the file.
constexpr int kPathRole = Qt::UserRole;

QString askForWave(QWidget* parent) {
    QFileDialog dialog(parent, CSetting_Ring_page::tr("选择"), QString(),
                       CSetting_Ring_page::tr("声音文件(*.wav)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    // An empty string stands for a cancelled dialog, which is how Browse recognises it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QListWidgetItem* addSound(QListWidget* list, const QString& path) {
    // Passing the list to the constructor appends the item and gives the list ownership of it.
    auto* item = new QListWidgetItem(ui::SoundText(SoundDisplayName(path)), list);
    item->setData(kPathRole, path);
    item->setToolTip(path);
    return item;
}

QListWidgetItem* findSound(QListWidget* list, const QString& path) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(kPathRole).toString() == path) return list->item(i);
    return nullptr;
}

// Play and stop symbols in colours that read on the light and the dark skin.
QIcon mediaIcon(bool play) {
    QPixmap picture(32, 32);
    // A new QPixmap has undefined contents, so it must be cleared before the symbol is drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (play) {
        p.setBrush(QColor(0x2f, 0x9e, 0x5a));
        p.drawPolygon(QPolygonF({QPointF(9, 5), QPointF(27, 16), QPointF(9, 27)}));
    } else {
        p.setBrush(QColor(0xd6, 0x45, 0x41));
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
    }
    return QIcon(picture);
}

QPushButton* mediaButton(const char* id, bool play, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(id));
    b->setIcon(mediaIcon(play));
    // The symbol is drawn at 32 pixels and shown at 16, which leaves detail for high-density
    // screens.
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter on a
    // focused button would press it instead of the sheet's OK button.
    b->setAutoDefault(false);
    b->setFixedSize(40, 30);
    return b;
}

QListWidget* soundList(const char* id, const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(id));
    list->setAccessibleName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumHeight(120);
    return list;
}

} // namespace

CSetting_Ring_page::CSetting_Ring_page(const SheetValues& values, SoundOut& sound, const QString& programDir,
                                       QWidget* parent)
    : CSettingPage(parent),
      sound_(sound),
      programDir_(programDir),
      ring_(QString::fromStdString(values.ring)),
      sms_(QString::fromStdString(values.sms)),
      chooser_(askForWave) {
    setObjectName(QStringLiteral("191"));
    ringList_ = soundList("1035", tr("来电铃声"), this);
    smsList_ = soundList("1082", tr("来信提示"), this);
    auto* browseRing = new QPushButton(tr("浏览(&B)..."), this);
    browseRing->setObjectName(QStringLiteral("1083"));
    auto* browseSms = new QPushButton(tr("浏览(&C)..."), this);
    browseSms->setObjectName(QStringLiteral("1034"));
    for (QPushButton* b : {browseRing, browseSms}) b->setAutoDefault(false);
    play_ = mediaButton("1085", true, tr("播放"), this);
    stop_ = mediaButton("1032", false, tr("停止"), this);
    stop_->setEnabled(false);
    notifications_ = new QCheckBox(tr("在桌面通知中显示来电和新短信"), this);
    notifications_->setObjectName(QStringLiteral("notifications"));
    // The state is set before the signal is connected, so loading the stored value does not count
    // as a change. The same order is kept for onTop_.
    notifications_->setChecked(values.notifications);
    connect(notifications_, &QCheckBox::toggled, this, [this] { MarkModified(); });
    onTop_ = new QCheckBox(tr("总在最前"), this);
    onTop_->setObjectName(QStringLiteral("onTop"));
    onTop_->setToolTip(tr("主窗口总在其他程序的窗口之上"));
    onTop_->setChecked(values.onTop);
    connect(onTop_, &QCheckBox::toggled, this, [this] { MarkModified(); });

    connect(browseRing, &QPushButton::clicked, this, [this] { Browse(List::Ring); });
    connect(browseSms, &QPushButton::clicked, this, [this] { Browse(List::Sms); });
    connect(play_, &QPushButton::clicked, this, &CSetting_Ring_page::Play);
    connect(stop_, &QPushButton::clicked, this, &CSetting_Ring_page::StopPlayback);
    connect(ringList_, &QListWidget::itemSelectionChanged, this, [this] { OnChosen(List::Ring); });
    connect(smsList_, &QListWidget::itemSelectionChanged, this, [this] { OnChosen(List::Sms); });

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    grid->addWidget(new QLabel(tr("来电铃声"), this), 0, 0);
    grid->addWidget(new QLabel(tr("来信提示"), this), 0, 1);
    grid->addWidget(ringList_, 1, 0);
    grid->addWidget(smsList_, 1, 1);
    grid->addWidget(browseRing, 2, 0, Qt::AlignRight);
    grid->addWidget(browseSms, 2, 1, Qt::AlignRight);
    auto* playback = new QHBoxLayout;
    playback->setSpacing(8);
    playback->addWidget(new QLabel(tr("试听选中的声音"), this));
    playback->addWidget(play_);
    playback->addWidget(stop_);
    playback->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addLayout(grid, 1);
    layout->addLayout(playback);
    layout->addWidget(notifications_);
    layout->addWidget(onTop_);
}

// The buttons that StopPlayback touches are child widgets, which QWidget's destructor deletes only
// after this body has run. sound_ is a reference, so its object must outlive the page.
CSetting_Ring_page::~CSetting_Ring_page() { StopPlayback(); }

void CSetting_Ring_page::Fill() {
    // The folders need their trailing slash because FillList joins folder and file name directly.
    // The joined path must also equal the stored setting letter for letter for its row to be
    // found.
    FillList(ringList_, programDir_ + QStringLiteral("/sound/ring/"), ring_);
    FillList(smsList_, programDir_ + QStringLiteral("/sound/sms/"), sms_);
}

void CSetting_Ring_page::FillList(QListWidget* list, const QString& folder, const QString& setting) {
    // Selecting the row below would otherwise run OnChosen. Filling the right list last would then
    // make it the active one, though the user has touched neither.
    const QSignalBlocker quiet(list);
    const QDir dir(folder);
    // A folder that does not exist lists nothing; the setting is still offered.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (IsOfferedSoundFile(name)) addSound(list, folder + name);
    // With no sound set, no row gets selected.
    if (setting.isEmpty()) return;
    QListWidgetItem* current = findSound(list, setting);
    // A sound from elsewhere gets a row of its own at the end. For example, a setting of
    // /home/u/bell.wav is not under sound/ring/, so it is appended and selected.
    if (!current) current = addSound(list, setting);
    list->setCurrentItem(current);
}

void CSetting_Ring_page::OnChosen(List which) {
    const QList<QListWidgetItem*> chosen = list(which)->selectedItems();
    // The signal also comes when a selection is cleared; the stored path then stays as it is.
    if (chosen.isEmpty()) return;
    const QString path = chosen.constFirst()->data(kPathRole).toString();
    // This comes before the comparison because choosing a row makes its list the one to play from,
    // even if the path is unchanged.
    active_ = which;
    if (PathOf(which) == path) return;
    PathOf(which) = path;
    MarkModified();
}

void CSetting_Ring_page::Browse(List which) {
    const QString path = chooser_(this);
    // Cancelling leaves the selection, the active list and the stored path alone.
    if (path.isEmpty()) return;
    QListWidget* target = list(which);
    target->setFocus();
    active_ = which;
    QListWidgetItem* item = findSound(target, path);
    if (!item) item = addSound(target, path);
    {
        // OnChosen is kept out here, so the path is stored and the page marked by hand after the
        // block. That marks the page even when the same file is picked again; the sheet's Apply
        // compares values and finds no difference then.
        const QSignalBlocker quiet(target);
        target->setCurrentItem(item);
    }
    PathOf(which) = path;
    MarkModified();
}

void CSetting_Ring_page::Play() {
    // Play follows active_, which starts as the ring list, so before any choice the button plays
    // the current ring sound.
    const QList<QListWidgetItem*> chosen = list(active_)->selectedItems();
    if (chosen.isEmpty()) return;
    if (!sound_.Play(chosen.constFirst()->data(kPathRole).toString().toStdString(), true)) {
        // Not the file's fault where there is nothing to play it on.
        ui::MessageBox(this, sound_.HasOutput() ? tr("该声音文件不能播放！") : tr("没有可用的声音输出设备，不能播放声音。"),
                       QMessageBox::Warning);
        // Nothing has been switched yet, so after a failure the play button stays usable.
        return;
    }
    // The two buttons are enabled in turn. Only StopPlayback reverses this state, whether through
    // the stop button, Leave or the destructor.
    playing_ = true;
    play_->setEnabled(false);
    stop_->setEnabled(true);
}

void CSetting_Ring_page::StopPlayback() {
    // StopAll is called only for playback this page started, so leaving the page without having
    // played anything does not cut off other sounds from the shared output. Calling this method
    // repeatedly does no harm.
    if (playing_) sound_.StopAll();
    playing_ = false;
    play_->setEnabled(true);
    stop_->setEnabled(false);
}

void CSetting_Ring_page::Store(SheetValues& values) const {
    // The paths come from the members, not the list selection, so they are right even if the lists
    // were never filled.
    values.ring = ring_.toStdString();
    values.sms = sms_.toStdString();
    values.notifications = notifications_->isChecked();
    values.onTop = onTop_->isChecked();
}

} // namespace nb
