/*
 * Checks the shipped help pages as files and the window that shows them. Links pulls the targets
 * out of a page's HTML; the first two tests use it to find dead links, pages left out of the
 * contents, and English pages that differ from the Chinese ones. The remaining tests drive
 * CHelpWindow through its browser and buttons, and ShowHelp through the current directory, from
 * which it finds the pages. That last test changes the directory and the message box hook, and
 * puts both back.
 */
#include "gui/shell/help_window.h"
#include "gui/skin/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

namespace nb {
namespace {

const QDir kHelp(QStringLiteral(NB_SOURCE_DATA_DIR "/help"));
const QDir kEnglishHelp(QStringLiteral(NB_SOURCE_DATA_DIR "/help/en"));

// Returns the href and src targets in page order, repeats included, with any fragment cut off:
// href="pin.html#a" gives "pin.html", and href="#a" gives an empty string.
QStringList Links(const QString& page, const QDir& folder = kHelp)
{
    QFile file(folder.filePath(page));
    // ASSERT cannot be used in a function that returns a value; a page that fails to open is
    // reported and yields no links.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression link(QStringLiteral(R"((?:href|src)="([^"#]*)(?:#[^"]*)?")"));
    QStringList links;
    for (auto it = link.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

TEST(HelpTest, EveryLinkLeadsToAPageAndEveryPageIsInTheContents)
{
    const QStringList pages = kHelp.entryList({QStringLiteral("*.html")}, QDir::Files);
    // Without this an empty or wrong folder would pass, since the loops below would have nothing
    // to check.
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    for (const QString& page : pages) {
        for (const QString& target : Links(page)) {
            // Web addresses are not looked up; the prefix covers both http and https.
            if (target.startsWith(QLatin1String("http")))
                continue;
            EXPECT_TRUE(kHelp.exists(target)) << page.toStdString() << " -> " << target.toStdString();
        }
    }
    const QStringList contents = Links(QStringLiteral("index.html"));
    for (const QString& page : pages) {
        if (page != QLatin1String("index.html")) {
            EXPECT_TRUE(contents.contains(page)) << page.toStdString() << " is missing from the contents";
        }
    }
}

TEST(HelpTest, EveryPageHasItsEnglishOneWithTheSameLinks)
{
    const QStringList pages = kHelp.entryList({QStringLiteral("*.html")}, QDir::Files);
    // QDir sorts names by default, so equal sets of files compare equal as lists.
    EXPECT_EQ(kEnglishHelp.entryList({QStringLiteral("*.html")}, QDir::Files), pages);
    for (const QString& page : pages) {
        QStringList chinese = Links(page);
        // The English pages sit one folder deeper, so their style sheet link climbs up once; all
        // other links must match in text and order. Each page has to link style.css, because
        // replace needs a valid index.
        chinese.replace(chinese.indexOf(QStringLiteral("style.css")), QStringLiteral("../style.css"));
        EXPECT_EQ(Links(page, kEnglishHelp), chinese) << page.toStdString();
        QFile file(kEnglishHelp.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("lang=\"en\""))) << page.toStdString();
        // English throughout: no Chinese full stop or comma left behind.
        EXPECT_FALSE(html.contains(QChar(0x3002)) || html.contains(QChar(0xFF0C))) << page.toStdString();
    }
}

TEST(HelpTest, WindowBrowsesBackForwardAndHome)
{
    CHelpWindow window(kHelp.filePath(QStringLiteral("index.html")));
    window.show();
    QTextBrowser* browser = window.browser();
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("LUMO NB-3150 帮助"));
    auto* back = window.findChild<QToolButton*>(QStringLiteral("back"));
    auto* forward = window.findChild<QToolButton*>(QStringLiteral("forward"));
    auto* home = window.findChild<QToolButton*>(QStringLiteral("home"));
    EXPECT_FALSE(back->isEnabled());

    // A relative address is resolved against the page now shown, so this opens the neighbour of
    // index.html.
    browser->setSource(QUrl(QStringLiteral("pin.html")));
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("RUIM 卡与 PIN 码"));
    // The help quotes the same words that PinDlgTest expects from the dialog, so the two must
    // change together.
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("请输入4位PIN码")));
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("LUMO NB-3150 帮助"));
    ASSERT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("RUIM 卡与 PIN 码"));
    home->click();
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("LUMO NB-3150 帮助"));
    window.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/help.png"));
}

TEST(HelpTest, EscapeClosesTheWindowWhereverTheKeyboardIs) {
    CHelpWindow window(kHelp.filePath(QStringLiteral("index.html")));
    window.show();
    // The key goes to a child widget each time, first the browser and then a button, as the one
    // with the focus would get it first.
    QTest::keyClick(window.browser(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    QTest::keyClick(window.findChild<QToolButton*>(QStringLiteral("home")), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(HelpTest, ShowHelpOpensOneWindowOrSaysTheHelpIsMissing)
{
    const QString saved = QDir::currentPath();
    std::vector<QString> shown;
    // The hook stands in for a real message box, which would wait for a click, and stores into a
    // local vector. It must be taken out before that vector goes away.
    ui::SetMessageBoxHook([&](const QString& text, QMessageBox::Icon) {
        shown.push_back(text);
        return QMessageBox::Ok;
    });

    QTemporaryDir empty;
    // An empty folder holds no help pages, so ShowHelp has to report that with one message.
    QDir::setCurrent(empty.path());
    ShowHelp();
    EXPECT_EQ(shown.size(), 1u);

    QDir::setCurrent(QStringLiteral(NB_SOURCE_DATA_DIR));
    ShowHelp();
    ShowHelp();
    int windows = 0;
    // The cast is null for other widgets, so each visible help window adds 1 and anything else
    // adds 0.
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows += dynamic_cast<CHelpWindow*>(widget) && widget->isVisible();
    EXPECT_EQ(windows, 1);
    // Still the one message from the empty folder; the two successful calls added none.
    EXPECT_EQ(shown.size(), 1u);

    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<CHelpWindow*>(widget))
            widget->close();
    ui::SetMessageBoxHook({});
    QDir::setCurrent(saved);
}

} // namespace
} // namespace nb
