/*
 * Feeds damaged, missing or odd skin files to the skin code and checks that the window stays
 * usable. Most tests take a SkinCopy, spoil one or more of its files, load it into a SkinView or
 * apply it to a plain widget, and count the lines a DebugRecorder collects. The rule behind those
 * counts is that one load or check reports its faults in one line, however many there are. The
 * recorder has to be created just before the step whose reports are counted.
 */
#include "skin_fixture.h"

#include "gui/skin/skin_look.h"
#include "gui/skin/skin_tip.h"
#include "gui/skin/skin_view.h"
#include "gui/skin/window_skin.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace nb::ui::test {
namespace {

// Whatever went wrong, the window has every object and its clicks still work.
void ExpectUsable(SkinView& view) {
    // Assertions here leave only this helper, so the calling test carries on after a failure.
    for (const QString& name : ProgramObjectNames()) ASSERT_NE(view.FindObject(name), nullptr) << name.toStdString();
    // Pages are laid over this object, so even a fallback form must leave them at least 300 pixels
    // of width.
    EXPECT_GE(view.ObjectRect(QStringLiteral("back3_s")).width(), 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicks(&view, &SkinView::ObjectClicked);
    ClickAt(&view, view.ObjectRect(QStringLiteral("PHONE_CALL")).center());
    // Exactly one signal, so a click that is reported twice fails as well.
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("PHONE_CALL"));
}

// Something other than the window's background colour is drawn inside `rect`.
bool DrawsSomething(SkinView& view, const QRect& rect) {
    // Each pixel is compared with the top-left one of the rectangle, and a single different pixel
    // is enough.
    const QImage image = view.grab(rect).toImage();
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

TEST(SkinBadInput, UnreadableMainFilesFallBackToThePlainForm) {
    const SkinCopy skin(QStringLiteral("经典"));
    struct Case {
        const char* what;
        QByteArray bytes;  // empty: the file is missing
    };
    // The whole list is built before the loop starts, so the cases that read main.000 get it
    // before the first case removes it. If the size text in the last case no longer matched the
    // file, replace() would change nothing, the load would succeed and the test would fail.
    for (const Case& c : {Case{"missing", {}}, Case{"not JSON", "this is not a skin"},
                          Case{"cut short", skin.read("main.000").left(900)}, Case{"a JSON list", "[1, 2]"},
                          Case{"no forms", R"({"forms": []})"},
                          Case{"a form too large to draw",
                               skin.read("main.000").replace("\"size\": [\n    420,", "\"size\": [\n    420000,")}}) {
        SCOPED_TRACE(c.what);
        // Empty bytes mean a missing file. Later cases write the file anew, so the removal does
        // not carry over.
        if (c.bytes.isEmpty()) skin.remove("main.000");
        else skin.write("main.000", c.bytes);
        DebugRecorder debug;
        SkinView view;
        EXPECT_FALSE(view.LoadSkinFile(skin.file("main.000")));
        // Applied although the load failed. The fallback must come without a second line, since
        // the count below covers both calls.
        view.ApplyForm(QStringLiteral("CDMA_MAIN"));
        EXPECT_EQ(debug.lines().size(), 1) << debug.lines().join('\n').toStdString();
        ExpectUsable(view);
        EXPECT_TRUE(DrawsSomething(view, view.ObjectRect(QStringLiteral("SMS_SEND"))));
    }
}

TEST(SkinBadInput, MissingImagesAreReportedOnceAndDrawnPlain) {
    const SkinCopy skin(QStringLiteral("经典"));
    QByteArray json = skin.read("main.000");
    json.replace("img/tile_call.svg", "img/gone.svg");
    // Points out of the skin folder, which has to be refused whether or not such a file exists.
    json.replace("img/background.svg", "../../etc/passwd");
    skin.write("main.000", json);
    // Removed on disk while main.000 still names it, unlike gone.svg, where the name was changed.
    // The next file exists but cannot be parsed.
    skin.remove("img/tile_net.svg");
    skin.write("img/tile_book.svg", "<svg broken");

    DebugRecorder debug;
    SkinView view;
    // Faulty images do not make the load fail; only the report tells of them.
    EXPECT_TRUE(view.LoadSkinFile(skin.file("main.000")));
    view.ApplyForm(QStringLiteral("CDMA_MAIN"));
    // All four faults have to share this one line.
    ASSERT_EQ(debug.lines().size(), 1) << debug.lines().join('\n').toStdString();
    for (const char* fault : {"gone.svg", "tile_net.svg", "tile_book.svg", "outside the skin folder"})
        EXPECT_TRUE(debug.lines().at(0).contains(QLatin1String(fault))) << fault;
    ExpectUsable(view);
    for (const char* name : {"PHONE_CALL", "NET", "BOOK"})
        EXPECT_TRUE(DrawsSomething(view, view.ObjectRect(QLatin1String(name)))) << name;
    // ExpectUsable and the grabs above have painted the form by now, so this covers faults met
    // while drawing.
    EXPECT_EQ(debug.lines().size(), 1);  // painting says nothing more
}

TEST(SkinBadInput, ImagesCheckedLaterAreReportedOnceWhenChecked) {
    const SkinCopy skin(QStringLiteral("经典"));
    skin.remove("img/tile_net.svg");

    DebugRecorder debug;
    SkinView view;
    EXPECT_TRUE(view.LoadSkinFile(skin.file("main.000")));
    // With Later, applying the form stays silent and the report waits for CheckImages.
    view.ApplyForm(QStringLiteral("CDMA_MAIN"), SkinView::ImageCheck::Later);
    EXPECT_TRUE(debug.lines().isEmpty()) << debug.lines().join('\n').toStdString();
    view.CheckImages();
    // The second call finds nothing pending and adds no line.
    view.CheckImages();
    ASSERT_EQ(debug.lines().size(), 1) << debug.lines().join('\n').toStdString();
    EXPECT_TRUE(debug.lines().at(0).contains(QLatin1String("tile_net.svg")));
    // A form applied again is checked again.
    view.ApplyForm(QStringLiteral("CDMA_MAIN"), SkinView::ImageCheck::Later);
    view.CheckImages();
    // The recorder was not cleared, so 2 is the earlier line plus one for the form applied again.
    EXPECT_EQ(debug.lines().size(), 2);
}

TEST(SkinBadInput, AMissingObjectIsReportedOnceAndIgnored) {
    const SkinCopy skin(QStringLiteral("经典"));
    QByteArray json = skin.read("main.000");
    json.replace("\"name\": \"RUIM\"", "\"name\": \"RUIM_OLD\"");
    skin.write("main.000", json);
    // Loaded before the recorder exists, so only the lookups below are counted.
    auto view = LoadedView(skin.file("main.000"));

    DebugRecorder debug;
    // Five different calls ask for the missing object, and together they may leave just one line.
    // Each gives a harmless answer: null, an empty rectangle or false.
    view->SetVisible(QStringLiteral("RUIM"), true);
    view->SetVisible(QStringLiteral("RUIM"), false);
    EXPECT_EQ(view->FindObject(QStringLiteral("RUIM")), nullptr);
    EXPECT_TRUE(view->ObjectRect(QStringLiteral("RUIM")).isNull());
    EXPECT_FALSE(view->IsVisible(QStringLiteral("RUIM")));
    view->Refresh(QStringLiteral("RUIM"));
    ASSERT_EQ(debug.lines().size(), 1);
    EXPECT_TRUE(debug.lines().at(0).contains(QLatin1String("RUIM")));
    // Objects held by the renamed one are still there.
    EXPECT_NE(view->FindObject(QStringLiteral("INFOR")), nullptr);
}

TEST(SkinBadInput, FaultsInsideAnObjectKeepTheRestOfTheForm) {
    const SkinCopy skin(QStringLiteral("经典"));
    QByteArray json = skin.read("main.000");
    // replace() changes every match, so all labels get the unknown kind, not just one.
    json.replace("\"kind\": \"label\"", "\"kind\": \"sprocket\"");
    json.replace("\"fill\": \"#ffffff\"", "\"fill\": \"not a colour\"");
    json.replace("\"parent\": \"PHONE\"", "\"parent\": \"NOWHERE\"");
    json.replace("\"imageRect\": [\n       17,", "\"imageRect\": [\n       17000000,");
    skin.write("main.000", json);
    DebugRecorder debug;
    auto view = LoadedView(skin.file("main.000"));
    // Four sorts of fault in one file still make a single line, and the form is kept.
    EXPECT_EQ(debug.lines().size(), 1) << debug.lines().join('\n').toStdString();
    ExpectUsable(*view);
    // An object whose parent is unknown stays on the form itself.
    EXPECT_EQ(view->FindObject(QStringLiteral("NUM"))->parentWidget(), view.get());
}

TEST(SkinBadInput, AnUnknownFormDrawsThePlainOne) {
    DebugRecorder debug;
    SkinView view;
    ASSERT_TRUE(view.LoadSkinFile(SkinFile(QStringLiteral("经典"))));
    // The file itself is good, so this failure belongs to the form name alone.
    EXPECT_FALSE(view.ApplyForm(QStringLiteral("NO_SUCH_FORM")));
    EXPECT_EQ(debug.lines().size(), 1);
    debug.clear();
    // The same view recovers without loading the file again, and the good form adds no report.
    EXPECT_TRUE(view.ApplyForm(QStringLiteral("CDMA_MAIN")));
    EXPECT_TRUE(debug.lines().isEmpty());
}

TEST(SkinBadInput, AssetsWithoutAFolderTakeNoFileAtAll) {
    SkinAssets withFolder;
    withFolder.setFolder(QStringLiteral(NB_SKIN_DIR "/经典"));
    // Shows first that the image is good, so the refusals below can only come from the missing
    // folder. An empty string from check() means no fault.
    ASSERT_TRUE(withFolder.check(QStringLiteral("img/background.svg")).isEmpty()) << "the image can be drawn";
    // The same image, named the way it would be found from "/".
    const QString image = QStringLiteral(NB_SKIN_DIR "/经典/img/background.svg").mid(1);
    SkinAssets assets;
    EXPECT_FALSE(assets.check(image).isEmpty());
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    // Drawing must refuse the path by itself, even for a caller that never asked check().
    EXPECT_FALSE(assets.draw(painter, image, canvas.rect()));
}

TEST(SecondarySkin, AppliesTheStyleSheetWithImagesAnchoredInTheSkin) {
    const SkinCopy skin(QStringLiteral("经典"));
    // One address stays inside the skin and one climbs out of it. The first has to become a full
    // path in the skin folder, and the second must vanish from the sheet.
    skin.write("sub.000", "QDialog { background: url(img/background.svg); }\n"
                          "QLabel { background: url(../../../etc/secret.png); }\n");
    QWidget window;
    DebugRecorder debug;
    ASSERT_TRUE(ApplyWindowSkin(&window, skin.file("sub.000")));
    const QString sheet = window.styleSheet();
    EXPECT_TRUE(sheet.contains(skin.folder() + "/img/background.svg")) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QLatin1String("secret")));
    // Dropping the outside address is done without a report, and the call still returns true.
    EXPECT_TRUE(debug.lines().isEmpty());
}

TEST(SecondarySkin, PagesTakeThePageStyleOfTheMainFile) {
    QWidget page;
    // Given the main file rather than sub.000, the function takes the page style from inside it.
    ASSERT_TRUE(ApplyWindowSkin(&page, SkinFile(QStringLiteral("夜色"))));
    EXPECT_TRUE(page.styleSheet().contains(QLatin1String("QPushButton")));
}

TEST(SecondarySkin, AnUnreadableFileLeavesThePlainLookAndSaysSoOnce) {
    const SkinCopy skin(QStringLiteral("夜色"));
    skin.remove("sub.000");
    skin.write("main.000", "{ broken");
    // One file is missing and the other is not valid JSON, and both must end the same way.
    for (const char* file : {"sub.000", "main.000"}) {
        QWidget window;
        // A style set beforehand shows that a failed call leaves the window's sheet alone instead
        // of clearing it.
        window.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
        DebugRecorder debug;
        EXPECT_FALSE(ApplyWindowSkin(&window, skin.file(QLatin1String(file))));
        EXPECT_EQ(debug.lines().size(), 1);
        EXPECT_EQ(window.styleSheet(), QStringLiteral("QWidget { color: red; }"));
    }
}

TEST(SkinTip, ReadsUtf8AndGbk) {
    const SkinCopy skin(QStringLiteral("经典"));
    const QString text = QStringLiteral("经典：明亮的银白机身");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // "经典：明亮的银白机身" in GBK.
    const QByteArray gbk = QByteArray::fromHex("bead b5e4 a3ba c3f7 c1c1 b5c4 d2f8 b0d7 bbfa c9ed");
    // The mark is the three-byte UTF-8 signature. It must not turn up as a character at the start
    // of the tip.
    for (const Case& c : {Case{"utf-8", text.toUtf8()}, Case{"utf-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
                          Case{"gbk", gbk}}) {
        SCOPED_TRACE(c.what);
        skin.write("tip.txt", c.bytes);
        EXPECT_EQ(ReadSkinTip(skin.file("tip.txt")), text);
    }
    skin.write("tip.txt", QByteArray::fromHex("bead ff"));  // GBK cut off by a stray byte
    const auto broken = ReadSkinTip(skin.file("tip.txt"));
    // Damaged text still gives a value holding what could be read. Only a file that cannot be read
    // gives none, as the last check shows.
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->startsWith(QStringLiteral("经")));
    skin.remove("tip.txt");
    EXPECT_FALSE(ReadSkinTip(skin.file("tip.txt")).has_value());
}

TEST(SkinTip, ShippedTipsAreOneChineseParagraph) {
    for (const QString& skin : ShippedSkins()) {
        const auto tip = ReadSkinTip(SkinFile(skin, QStringLiteral("tip.txt")));
        ASSERT_TRUE(tip.has_value());
        EXPECT_TRUE(tip->startsWith(skin));
        // Trimmed first, so a line break at the end of the file is allowed but one inside the text
        // is not.
        EXPECT_FALSE(tip->trimmed().contains(QLatin1Char('\n')));
        // A replacement character would mean that some bytes could not be decoded.
        EXPECT_FALSE(tip->contains(QChar::ReplacementCharacter));
    }
}

} // namespace
} // namespace nb::ui::test
