#pragma once
// Shared pieces of the skin tests: the shipped skins, a copy of one to spoil,
// and a recorder of the debug channel.
#include "gui/skin/skin_view.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace nb::ui::test {

// The folder names of the shipped skins.
QStringList ShippedSkins();
QString SkinFile(const QString& skin, const QString& file = QStringLiteral("main.000"));

// Every object the program names in the form "CDMA_MAIN".
QStringList ProgramObjectNames();

// Collects what is said on the debug channel while it lives.
class DebugRecorder {
public:
    DebugRecorder();
    ~DebugRecorder();
    const QStringList& lines() const { return *lines_; }
    void clear() { lines_->clear(); }

private:
    std::shared_ptr<QStringList> lines_ = std::make_shared<QStringList>();
};

// A copy of a shipped skin in a temporary folder; `edit` may change main.000's text.
class SkinCopy {
public:
    explicit SkinCopy(const QString& skin);
    QString folder() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    void remove(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// A left click at `pos` of the view, delivered to whatever is drawn there.
void ClickAt(QWidget* view, QPoint pos);

// A view loaded with `file` and the form "CDMA_MAIN".
std::unique_ptr<SkinView> LoadedView(const QString& file);

} // namespace nb::ui::test
