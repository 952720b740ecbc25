/*
 * Turns a parsed skin file into a fixed-size widget with a child SkinObject for each described
 * object. LoadSkinFile sets the file and the picture folder, and ApplyForm then picks a form from
 * that file and builds its objects, which the calls by name find through one shared lookup.
 * SkinFormSize may run before there is a view and leaves its parsed file for the next load. Once a
 * form is applied, PrerenderImages and the steps of DrawingPreparations can warm up what the first
 * frame needs.
 */
#include "gui/skin/skin_view.h"

#include "core/platform/debug.h"
#include "gui/shell/regular_file_qt.h"
#include "gui/skin/skin_accessible.h"
#include "gui/skin/window_drag.h"

#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <utility>

namespace nb::ui {
namespace {

void report(const QString& text) { DebugOut(("skin: " + text).toStdString()); }

// Every image a form uses, with the objects that use it, for one check at apply time.
QStringList imageFaults(const SkinForm& form, const SkinAssets& assets) {
    QStringList faults;
    // Shared by all looks of the form, so a picture used by ten buttons is decoded and reported
    // once, under the first object that uses it.
    QSet<QString> checked;
    auto checkLook = [&](const SkinLook& look, const QString& owner) {
        if (look.image.isEmpty() || checked.contains(look.image)) return;
        checked.insert(look.image);
        const QString fault = assets.check(look.image);
        if (!fault.isEmpty()) faults << QStringLiteral("%1 (%2)").arg(fault, owner);
    };
    checkLook(form.background, QStringLiteral("background"));
    for (const SkinObjectDesc& desc : form.objects) {
        checkLook(desc.normal, desc.name);
        checkLook(desc.hover, desc.name);
        checkLook(desc.pressed, desc.name);
    }
    return faults;
}

void reportFaults(const QString& where, const QStringList& faults) {
    if (faults.isEmpty()) return;
    report(QStringLiteral("%1: %2").arg(where, faults.join(QStringLiteral("; "))));
}

// The skin file read for the window's size before the window exists, kept
// for the window's own load of it: start-up reads and parses it once.
struct ReadAhead {
    QString path;
    SkinFile file;
    QStringList faults;
};
// Holds at most one file for the whole process and has no lock, so SkinFormSize and LoadSkinFile
// must be called on the same thread.
std::optional<ReadAhead>& readAhead() {
    static std::optional<ReadAhead> kept;
    return kept;
}

} // namespace

SkinView::SkinView(QWidget* parent) : QWidget(parent) {
    InstallSkinAccessibility();
    // Qt no longer clears the widget before painting, so paintEvent must cover every pixel itself;
    // its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SkinView::~SkinView() = default;

std::optional<SkinFile> ReadSkinFile(const QString& path, QString& error, QStringList& faults) {
    QString why;
    if (const std::optional<QByteArray> bytes = ReadRegularFileBytes(path, kMaxSkinFileBytes, &why))
        return ParseSkinFile(*bytes, QFileInfo(path).absolutePath(), error, faults);
    error = QStringLiteral("cannot be read (%1)").arg(why);
    return std::nullopt;
}

QSize SkinFormSize(const QString& path, const QString& formName) {
    QString error;
    QStringList faults;
    std::optional<SkinFile> file = ReadSkinFile(path, error, faults);
    const SkinForm* form = file ? file->form(formName) : nullptr;
    // This also covers a file that parses but lacks the form, where ApplyForm falls back to the
    // plain form as well.
    if (!form) form = PlainSkinFile().form(formName);
    const QSize size = form ? form->size : QSize();
    // The size is copied out above because form points into the file moved here. The faults travel
    // along so that the later load can report them. A file that failed to read is not kept, and
    // LoadSkinFile tries it again.
    if (file) readAhead() = ReadAhead{path, std::move(*file), std::move(faults)};
    return size;
}

bool SkinView::LoadSkinFile(const QString& path) {
    QString error;
    QStringList faults;
    std::optional<SkinFile> parsed;
    // Paths are compared as text, so another spelling of the same path is read afresh.
    if (std::optional<ReadAhead>& ahead = readAhead(); ahead && ahead->path == path) {
        parsed = std::move(ahead->file);
        faults = std::move(ahead->faults);
    } else {
        parsed = ReadSkinFile(path, error, faults);
    }
    // Emptied whether it matched or not: a later load of the same path then reads the disk again
    // and sees a changed file.
    readAhead().reset();
    if (!parsed) {
        report(QStringLiteral("%1 %2; drawing the plain form instead").arg(path, error));
        file_ = std::make_unique<SkinFile>(PlainSkinFile());
        assets_.setFolder(QString());
        return false;
    }
    reportFaults(path, faults);
    // form_ may still point into the file freed here, so ApplyForm has to follow before the view
    // paints or checks images.
    file_ = std::make_unique<SkinFile>(std::move(*parsed));
    assets_.setFolder(file_->folder);
    return true;
}

bool SkinView::ApplyForm(const QString& formName, ImageCheck check) {
    if (!file_) file_ = std::make_unique<SkinFile>(PlainSkinFile());
    const SkinForm* form = file_->form(formName);
    bool ok = true;
    if (!form) {
        report(QStringLiteral("form \"%1\" is not in the skin; drawing the plain form instead").arg(formName));
        form = PlainSkinFile().form(formName);
        ok = false;
    }
    clearObjects();
    form_ = form;
    // When the plain skin lacks the form too, the view is left with no objects and paints only the
    // palette's window colour.
    if (!form_) return false;
    formChecked_ = !ok;  // the plain form has no images
    if (check == ImageCheck::Now) CheckImages();

    setFixedSize(form_->size);
    // The window follows the form's size only when the view is its direct child and no layout
    // manages it.
    if (QWidget* top = window(); top != this && top->layout() == nullptr && parentWidget() == top)
        top->setFixedSize(form_->size);
    // Objects inside a holder are stacked with it, so only those directly on the view are lowered.
    // Lowering them from last to first keeps their order: of A, B and C, first C goes to the
    // bottom, then B under it, then A under both.
    QList<QWidget*> topLevel;
    for (const SkinObjectDesc& desc : form_->objects) {
        // A holder must come before its contents in the form's list. A parent that is not built
        // yet gives null here, and the object is placed on the view itself.
        SkinObject* holder = desc.parent.isEmpty() ? nullptr : objects_.value(desc.parent);
        auto* object = new SkinObject(desc, assets_, holder ? static_cast<QWidget*>(holder) : this);
        const QPoint origin = holder ? holder->formRect().topLeft() : QPoint();
        // The skin gives form coordinates while Qt wants them relative to the parent: an object at
        // (120, 80) in a group at (100, 50) goes to (20, 30). Nesting needs nothing more, since
        // formRect() is in form coordinates at any depth.
        object->setGeometry(desc.rect.translated(-origin));
        object->setVisible(desc.visible);
        connect(object, &SkinObject::clicked, this, &SkinView::ObjectClicked);
        objects_.insert(desc.name, object);
        if (!holder) topLevel << object;
    }
    // The form stays below any child the window adds itself (the pages).
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) (*it)->lower();
    update();
    return ok;
}

void SkinView::CheckImages() {
    // The test also sets the flag, so CheckImages after an ApplyForm that checked at once does
    // nothing. Only the next ApplyForm clears it.
    if (!form_ || std::exchange(formChecked_, true)) return;
    reportFaults(QStringLiteral("form \"%1\"").arg(form_->name), imageFaults(*form_, assets_));
}

void SkinView::clearObjects() {
    // Deleting an object deletes what it holds; the guards see that.
    QList<QPointer<SkinObject>> objects;
    for (SkinObject* object : std::as_const(objects_)) objects << object;
    // Emptied before the deletions, so that a lookup made while they run cannot return an object
    // that is going away.
    objects_.clear();
    // If a group goes first, the label it holds goes with it; the label's guard is then null, and
    // deleting null does nothing.
    for (const QPointer<SkinObject>& object : objects) delete object.data();
    // A name that was missing from the old form may be reported again for the new one.
    reportedMissing_.clear();
}

SkinObject* SkinView::lookup(const QString& name) const {
    SkinObject* object = objects_.value(name);
    if (!object && !reportedMissing_.contains(name)) {
        reportedMissing_.insert(name);
        report(QStringLiteral("object \"%1\" is not in the form").arg(name));
    }
    return object;
}

SkinObject* SkinView::FindObject(const QString& name) { return lookup(name); }

void SkinView::SetVisible(const QString& name, bool visible) {
    if (SkinObject* object = lookup(name)) object->setVisible(visible);
}

bool SkinView::IsVisible(const QString& name) const {
    const SkinObject* object = lookup(name);
    // isHidden() looks at the object alone: one switched on inside a hidden group counts as
    // visible here but not in IsShown, which also asks the groups up to the view. Neither depends
    // on the view itself being on screen.
    return object && !object->isHidden();
}

bool SkinView::IsShown(const QString& name) const {
    const SkinObject* object = lookup(name);
    return object && object->isVisibleTo(this);
}

QRect SkinView::ObjectRect(const QString& name) const {
    const SkinObject* object = lookup(name);
    return object ? object->formRect() : QRect();
}

void SkinView::SetLabelText(const QString& name, const QString& text) {
    if (SkinObject* object = lookup(name)) object->setText(text);
}

QString SkinView::LabelText(const QString& name) const {
    const SkinObject* object = lookup(name);
    return object ? object->text() : QString();
}

void SkinView::Refresh(const QString& name) {
    // For an object on screen, repaint() draws before it returns, where update() would wait for
    // the event loop.
    if (SkinObject* object = lookup(name)) object->repaint();
}

std::vector<std::function<void()>> SkinView::DrawingPreparations() {
    if (!form_ || size().isEmpty()) return {};
    // What is wanted is what the drawing leaves behind (faces, glyphs, images
    // kept at the window's pixel ratio), not its pixels: one pixel to draw
    // into spares filling a frame nobody sees.
    const auto drawOnce = [this](const std::function<void(QPainter&)>& draw) {
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(&scratch);
        draw(painter);
    };
    // Each step finds what it draws when it runs: the form may be applied anew before.
    std::vector<std::function<void()>> steps;
    // The background is a picture (the window is painted in full at once):
    // only what its drawing keeps is made.
    steps.push_back([this] {
        if (form_ && !form_->background.image.isEmpty())
            assets_.prepare(form_->background.image, SkinImageTarget(form_->background, rect()).size(),
                            devicePixelRatioF());
    });
    // A step copies the name because desc belongs to a form that may be gone when it runs. It
    // holds the view by bare pointer, so the view must outlive the steps.
    for (const SkinObjectDesc& desc : form_->objects)
        steps.push_back([this, name = desc.name, drawOnce] {
            const SkinObject* object = objects_.value(name);
            // Only what the first frame shows: a hidden state's fonts and
            // images wait for the state.
            if (!object || !object->isVisibleTo(this)) return;
            drawOnce([&](QPainter& p) {
                p.translate(object->formRect().topLeft());
                object->DrawFace(p);
            });
        });
    return steps;
}

void SkinView::PrerenderImages() {
    if (!form_) return;
    // In the order the preparations draw them.
    QList<SkinAssets::Wanted> wanted;
    for (const SkinObjectDesc& desc : form_->objects) {
        const SkinObject* object = objects_.value(desc.name);
        if (!object || !object->isVisibleTo(this)) continue;
        // Only the picture of the present state is asked for; those of the hover and pressed looks
        // are left out unless the object is in that state.
        const SkinLook& look = object->currentLook();
        if (!look.image.isEmpty()) wanted.push_back({look.image, SkinImageTarget(look, object->rect()).size()});
    }
    assets_.prerender(wanted, devicePixelRatioF());
}

QString SkinView::skinFolder() const { return assets_.folder(); }

void SkinView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Light grey replaces a background that cannot be drawn.
    if (form_ && !PaintSkinLook(painter, rect(), form_->background, assets_))
        painter.fillRect(rect(), QColor(0xe8, 0xe8, 0xe8));
}

void SkinView::mousePressEvent(QMouseEvent* event) {
    // The start point from which mouseMoveEvent measures the drag.
    pressPos_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void SkinView::mouseMoveEvent(QMouseEvent* event) {
    // A move event carries the held buttons in buttons(); its button() is always NoButton.
    if (event->buttons() & Qt::LeftButton) StartWindowDrag(this, pressPos_, event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

} // namespace nb::ui
