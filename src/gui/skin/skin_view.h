#pragma once
// Paints one form of a main skin file ("main.000") and its named objects.
// Child widgets added after ApplyForm (the pages) sit on top of the form.
#include "gui/skin/skin_form.h"
#include "gui/skin/skin_look.h"
#include "gui/skin/skin_object.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nb::ui {

// Reads and parses a main skin file; `error` says why it cannot be used.
std::optional<SkinFile> ReadSkinFile(const QString& path, QString& error, QStringList& faults);
// A form's size without drawing it; the plain form's when the file or the
// form cannot be read. The file read is kept for the next LoadSkinFile of it.
QSize SkinFormSize(const QString& path, const QString& formName);

class SkinView : public QWidget {
    Q_OBJECT
public:
    explicit SkinView(QWidget* parent = nullptr);
    ~SkinView() override;

    // Reads the skin file. On failure the built-in plain form takes its place,
    // one debug message says why, and false is returned.
    bool LoadSkinFile(const QString& path);
    // When the images of a form are decoded and their faults reported: at
    // once, or by CheckImages (a start-up that has other work first).
    enum class ImageCheck { Now, Later };
    // Builds the named form: the view's size, background and objects.
    bool ApplyForm(const QString& formName, ImageCheck check = ImageCheck::Now);
    // Decodes every image the form uses (each state's) and reports, once,
    // those that cannot be drawn.
    void CheckImages();

    SkinObject* FindObject(const QString& name);
    // Hiding a group hides what it holds.
    void SetVisible(const QString& name, bool visible);
    // The object's own flag, as last set.
    bool IsVisible(const QString& name) const;
    // Really shown inside the view: its own flag and every enclosing group's.
    bool IsShown(const QString& name) const;
    // In the view's coordinates; null when the object does not exist.
    QRect ObjectRect(const QString& name) const;
    void SetLabelText(const QString& name, const QString& text);
    QString LabelText(const QString& name) const;
    // Redraws the object now (used after the caller display changes).
    void Refresh(const QString& name);
    // Drawing the form, then each object, once off the screen, each piece
    // its own step: the fonts and images the first frame needs are then
    // ready, and that frame is quick. For a window that is about to be
    // shown; an object hidden by the time its step runs is left out.
    std::vector<std::function<void()>> DrawingPreparations();
    // Has a worker draw the pictures of the objects shown now, at their
    // sizes and the window's pixel ratio, for the preparations and the
    // first frame to take when ready.
    void PrerenderImages();

    // The folder of the skin in use; empty while the plain form is drawn.
    QString skinFolder() const;

signals:
    void ObjectClicked(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    SkinObject* lookup(const QString& name) const;
    void clearObjects();

    std::unique_ptr<SkinFile> file_;
    SkinAssets assets_;
    const SkinForm* form_ = nullptr;
    bool formChecked_ = false;  // its images' faults have been reported
    QHash<QString, SkinObject*> objects_;
    mutable QSet<QString> reportedMissing_;  // each missing name is reported once
    QPoint pressPos_;
};

} // namespace nb::ui
