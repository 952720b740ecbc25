/*
 * Helpers the skin tests stand on: they find skins in the source tree, copy one to a temporary
 * folder, collect debug output and send clicks into a view. The shipped skins are only read; tests
 * that spoil files do so through SkinCopy, which works on its own folder.
 */
#include "skin_fixture.h"

#include "core/platform/debug.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace nb::ui::test {

QStringList ShippedSkins() {
    return QDir(QStringLiteral(NB_SKIN_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString SkinFile(const QString& skin, const QString& file) {
    return QStringLiteral(NB_SKIN_DIR "/%1/%2").arg(skin, file);
}

QStringList ProgramObjectNames() {
    QStringList names = {"SMS_SEND", "SMS_GET", "PHONE_CALL", "NET", "PHONE_RECEPT", "PHONE_HANGUP",
                         "M_OPEN", "M_CLOSE", "BOOK", "SETUP", "help", "v_up", "v_down", "option",
                         "MENU_MAIN", "back3_s", "BACK", "NUM", "NAME", "PHONE", "INFOR", "RUIM",
                         "CONNECT", "signal"};
    for (int k = 1; k <= 8; ++k) names << QStringLiteral("s%1").arg(k);
    return names;
}

DebugRecorder::DebugRecorder() {
    // The sink holds its own share of the list and not `this`, so a call through it never touches
    // a dead recorder.
    auto lines = lines_;
    SetDebugSink([lines](std::string_view text) { lines->append(QString::fromUtf8(text.data(), qsizetype(text.size()))); });
}

// The sink is set to null and not to the one before it, so of two nested recorders the outer gets
// nothing more once the inner ends.
DebugRecorder::~DebugRecorder() { SetDebugSink(nullptr); }

SkinCopy::SkinCopy(const QString& skin) {
    const QString source = QStringLiteral(NB_SKIN_DIR "/") + skin;
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The path below the skin's folder is kept, so img/a.svg lands in img of the copy.
        // QFile::copy makes no folders, hence the mkpath first.
        const QString to = dir_.filePath(QDir(source).relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).absolutePath());
        EXPECT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
}

QByteArray SkinCopy::read(const QString& name) const {
    QFile f(file(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void SkinCopy::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void SkinCopy::remove(const QString& name) const { QFile::remove(file(name)); }

void ClickAt(QWidget* view, QPoint pos) {
    QWidget* target = view->childAt(pos);
    // childAt gives null where no child lies; the click then goes to the view itself.
    if (!target) target = view;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(view, pos));
}

std::unique_ptr<SkinView> LoadedView(const QString& file) {
    auto view = std::make_unique<SkinView>();
    view->LoadSkinFile(file);
    view->ApplyForm(QStringLiteral("CDMA_MAIN"));
    return view;
}

} // namespace nb::ui::test
