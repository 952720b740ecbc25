/*
 * Runs the settings dialog: four pages in tabs, of which shown_ names the one in front. Pages
 * start from the given values, and a page is read back before it is left, applied or confirmed, so
 * unread input can only be on the page in front. Values lays what the pages hold over taken_, and
 * Apply compares the result with taken_ to decide whether the take-over handler runs.
 */
#include "gui/settings/setting_sheet.h"

#include "gui/skin/message_box.h"
#include "gui/skin/window_skin.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace nb {

CSetting_sheet::CSetting_sheet(const SheetValues& current, SoundOut& sound, const QString& programDir,
                               const QString& skinFile, QWidget* parent)
    : QDialog(parent), taken_(current) {
    setObjectName(QStringLiteral("CSetting_sheet"));
    setWindowTitle(tr("设置"));
    tabs_ = new QTabWidget(this);
    ring_ = new CSetting_Ring_page(current, sound, programDir, tabs_);
    skin_ = new CSetting_Skin_page(current, programDir, tabs_);
    dial_ = new CSetting_Dial_page(current, tabs_);
    usage_ = new CSetting_Usage_page(current, tabs_);
    tabs_->addTab(ring_, tr("铃声"));
    tabs_->addTab(skin_, tr("皮肤"));
    tabs_->addTab(dial_, tr("拨号"));
    tabs_->addTab(usage_, tr("流量"));

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    apply_ = buttons->addButton(tr("应用(&A)"), QDialogButtonBox::ApplyRole);
    apply_->setObjectName(QStringLiteral("ID_APPLY_NOW"));
    apply_->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSetting_sheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSetting_sheet::reject);
    connect(apply_, &QPushButton::clicked, this, &CSetting_sheet::Apply);

    // Any page's first change enables Apply for the whole sheet; only Apply disables it again.
    for (CSettingPage* page : {static_cast<CSettingPage*>(ring_), static_cast<CSettingPage*>(skin_),
                               static_cast<CSettingPage*>(dial_), static_cast<CSettingPage*>(usage_)})
        page->SetModifiedHandler([this] { apply_->setEnabled(true); });
    connect(tabs_, &QTabWidget::currentChanged, this, &CSetting_sheet::OnTabChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buttons);
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
    resize(560, 400);
    // The first page is in front from the start, so no tab change would activate it, and its lists
    // would stay empty.
    ring_->Activate();
}

// The cast is unchecked, so only widgets derived from CSettingPage may be added as tabs.
CSettingPage* CSetting_sheet::Page(int index) const { return static_cast<CSettingPage*>(tabs_->widget(index)); }

void CSetting_sheet::OnTabChanged(int index) {
    if (index == shown_) return;
    // The tab widget has already switched when this runs. If the dial page (index 2) holds a
    // signal of 40 and the user clicks tab 3, ReadBack fails, shown_ stays 2 and the tab is set
    // back to 2.
    CSettingPage* left = Page(shown_);
    if (!left->ReadBack()) {
        // The page keeps the front until its fields are right.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(shown_);
        return;
    }
    left->Leave();
    shown_ = index;
    Page(index)->Activate();
}

SheetValues CSetting_sheet::Values() const {
    // Starting from taken_ keeps any value that no page stores. ReadBack is not called here, so
    // text still being typed is not included.
    SheetValues v = taken_;
    ring_->Store(v);
    skin_->Store(v);
    dial_->Store(v);
    usage_->Store(v);
    return v;
}

void CSetting_sheet::Apply() {
    if (!Page(shown_)->ReadBack()) return;
    // Each group is compared and copied separately. A new field in SheetValues needs a comparison
    // here as well, or Apply would never pass its change on.
    const SheetValues v = Values();
    bool changed = false;
    if (v.skin != taken_.skin) {
        taken_.skin = v.skin;
        changed = true;
        ui::MessageBox(this, tr("皮肤设置将在程序下一次启动时生效！"), QMessageBox::Information);
    }
    if (v.ring != taken_.ring || v.sms != taken_.sms) {
        taken_.ring = v.ring;
        taken_.sms = v.sms;
        changed = true;
    }
    if (v.minSignal != taken_.minSignal || v.checkCount != taken_.checkCount) {
        taken_.minSignal = v.minSignal;
        taken_.checkCount = v.checkCount;
        changed = true;
    }
    if (v.notifications != taken_.notifications || v.onTop != taken_.onTop) {
        taken_.notifications = v.notifications;
        taken_.onTop = v.onTop;
        changed = true;
    }
    if (v.usage != taken_.usage) {
        taken_.usage = v.usage;
        changed = true;
    }
    // A change that was undone, such as picking another ring tone and then the first one again,
    // enables the button but leaves `changed` false; the button is disabled without calling the
    // handler. The handler is optional, and calling an empty std::function would throw.
    apply_->setEnabled(false);
    if (changed && takeOver_) takeOver_(taken_);
}

void CSetting_sheet::accept() {
    // Refused input keeps the dialog open. Leave then ends any test playback before closing; the
    // take-over handler is not called on this path.
    if (!Page(shown_)->ReadBack()) return;
    Page(shown_)->Leave();
    QDialog::accept();
}

} // namespace nb
