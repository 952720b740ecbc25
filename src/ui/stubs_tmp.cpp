/*
 * Gives the skin, menu and artwork functions bodies that mostly do nothing and return empty
 * values, so that callers of these headers link. Loading and parsing report failure, lookups find
 * nothing and paint handlers draw nothing. A little state is still live: an object's text, its
 * clicked signal, the menu's text height and the view's object table. The menu functions also have
 * bodies in src/ui/owner_draw_menu.cpp, so one binary can link only one of the two.
 */
#include "ui/art.h"
#include "ui/owner_draw_menu.h"
#include "ui/skin_form.h"
#include "ui/skin_tip.h"
#include "ui/skin_view.h"
#include "ui/window_skin.h"

#include <QPainter>

namespace nb::ui {
bool SkinLook::isEmpty() const { return true; }
// `faults` stays untouched, so a caller sees an empty look and no complaint.
SkinLook ParseSkinLook(const QJsonObject&, QStringList&) { return {}; }
bool SkinAssets::exists(const QString&) const { return false; }
QPixmap SkinAssets::pixmap(const QString&, QSize, qreal) const { return {}; }
// True means that no image failed, so callers take nothing for missing.
bool PaintSkinLook(QPainter&, const QRect&, const SkinLook&, const SkinAssets&, const QString&) { return true; }

SkinObject::SkinObject(const SkinObjectSpec& spec, const SkinAssets& assets, QWidget* parent)
    : QWidget(parent), spec_(spec), assets_(assets) {}
void SkinObject::setText(const QString& text) { text_ = text; update(); }
// Emits the same signal for a click made in code, with the object's name from its spec.
void SkinObject::click() { emit clicked(spec_.name); }
void SkinObject::paintEvent(QPaintEvent*) {}
void SkinObject::enterEvent(QEnterEvent*) {}
void SkinObject::leaveEvent(QEvent*) {}
void SkinObject::mousePressEvent(QMouseEvent*) {}
void SkinObject::mouseReleaseEvent(QMouseEvent*) {}
const SkinLook& SkinObject::currentLook() const { return spec_.normal; }

const SkinForm* SkinFile::form(const QString&) const { return nullptr; }
std::optional<SkinFile> ParseSkinFile(const QByteArray&, const QString&, QString&, QStringList&) { return std::nullopt; }
// The static lives until the program ends, so the returned reference may be kept.
const SkinFile& PlainSkinFile() { static SkinFile f; return f; }

SkinView::SkinView(QWidget* parent) : QWidget(parent) {}
SkinView::~SkinView() = default;
bool SkinView::LoadSkinFile(const QString&) { return false; }
bool SkinView::ApplyForm(const QString&) { return false; }
SkinObject* SkinView::FindObject(const QString& name) { return lookup(name); }
void SkinView::SetVisible(const QString&, bool) {}
bool SkinView::IsVisible(const QString&) const { return false; }
bool SkinView::IsShown(const QString&) const { return false; }
QRect SkinView::ObjectRect(const QString&) const { return {}; }
void SkinView::SetLabelText(const QString&, const QString&) {}
QString SkinView::LabelText(const QString&) const { return {}; }
void SkinView::Refresh(const QString&) {}
QString SkinView::skinFolder() const { return {}; }
QStringList SkinView::objectNames() const { return {}; }
void SkinView::paintEvent(QPaintEvent*) {}
void SkinView::mousePressEvent(QMouseEvent*) {}
// value() answers an unknown name with a null pointer and adds no entry; FindObject passes that
// on, so its callers must check.
SkinObject* SkinView::lookup(const QString& name) const { return objects_.value(name); }
void SkinView::clearObjects() {}

bool ApplyWindowSkin(QWidget*, const QString&) { return false; }
std::optional<QString> ReadSkinTip(const QString&) { return std::nullopt; }
QString DecodeSkinText(const QByteArray& b) { return QString::fromUtf8(b); }

QSize MeasureMenuItem(bool, int, QSize, QSize) { return {}; }
COwnerDrawMenu::COwnerDrawMenu(QWidget* parent) : QMenu(parent) {}
COwnerDrawMenu::~COwnerDrawMenu() = default;
void COwnerDrawMenu::SetTextHeight(int h) { textHeight_ = h; }
void COwnerDrawMenu::Append(std::uint32_t, std::uint32_t, int, const QString&) {}
// 0 is the "nothing chosen" answer, and no menu opens.
std::uint32_t COwnerDrawMenu::TrackReturningCommand(const QPoint&) { return 0; }
// The owner is not called, in keeping with the 0 above.
void COwnerDrawMenu::TrackSendingCommand(const QPoint&, const std::function<void(std::uint32_t)>&) {}
const MenuEntry* COwnerDrawMenu::FindEntry(std::uint32_t) const { return nullptr; }
QFont COwnerDrawMenu::MenuFont() const { return {}; }
QSize COwnerDrawMenu::MeasureItem(std::uint32_t) const { return {}; }
void COwnerDrawMenu::DrawItem(QPainter&, std::uint32_t, const QRect&, bool) const {}
int COwnerDrawMenu::IconFor(const MenuEntry&) { return 0; }
void COwnerDrawMenu::paintEvent(QPaintEvent*) {}

QIcon AppIcon() { return {}; }
QIcon ResourceIcon(int) { return {}; }
QImage ArtImage(const QString&, QSize) { return {}; }
} // namespace nb::ui
