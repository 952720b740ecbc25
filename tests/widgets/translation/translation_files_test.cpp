// The translation files as a translator leaves them: every text has a
// finished English form that keeps the text's placeholders and shortcut, and
// every text of a shipped skin is among them.
#include "translation_fixture.h"
#include "gui/skin/translation.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace nb::test {
namespace {

// One message element of a .ts file, with the context it stands in.
struct Message {
    QString context;
    QString source;
    QStringList translations;  // one, or one per plural form
    bool finished = true;
};

// Reads the file in one forward pass. The last context name seen is copied into each message that
// follows it, and source and translation elements fill in the newest message. The checks here are
// EXPECT because a fatal gtest assertion needs a function returning void; a file that does not
// open yields an empty list, which the caller refuses.
std::vector<Message> ReadTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Message> messages;
    QString context;
    QString plainText;  // a translation's own text, when it has no plural forms
    bool inTranslation = false;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        // The reader may hand over one text in several pieces, so they are appended. The
        // whitespace between plural forms lands here too, but the forms' own text does not, as
        // readElementText consumes it.
        if (xml.isCharacters() && inTranslation) plainText += xml.text();
        if (xml.isEndElement() && xml.name() == QLatin1String("translation")) {
            inTranslation = false;
            // With plural forms the list is already filled and the collected whitespace is
            // ignored. An empty translation adds one empty string, which the test then reports as
            // a blank form.
            if (messages.back().translations.isEmpty()) messages.back().translations << plainText;
        }
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.push_back({context, {}, {}, true});
        } else if (xml.name() == QLatin1String("source")) {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Any type attribute with a value, such as "unfinished", marks the message as not
            // finished.
            messages.back().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            inTranslation = true;
            plainText.clear();
        } else if (xml.name() == QLatin1String("numerusform")) {
            messages.back().translations << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// Sorting lets a translation change the order: "%2 of %1" and "%1 of %2" both give %1, %2. Repeats
// are kept, so losing one of two %1 shows up as a difference. Only one digit is read, so "%10"
// counts as %1.
QStringList Placeholders(const QString& text) {
    QStringList found;
    static const QRegularExpression marker(QStringLiteral("%[0-9n]"));
    for (const auto& m : marker.globalMatch(text)) found << m.captured();
    found.sort();
    return found;
}

class TranslationFile : public ::testing::TestWithParam<const char*> {};

TEST_P(TranslationFile, EveryTextHasAFinishedEnglishFormWithItsPlaceholdersAndShortcut) {
    const auto messages = ReadTs(QStringLiteral(NB_TRANSLATIONS_DIR "/") + QLatin1String(GetParam()));
    ASSERT_FALSE(messages.empty());
    // Besides ideographs this covers CJK punctuation, kana and full-width forms, so a full-width
    // comma or bracket left in an English text fails as well.
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    for (const Message& m : messages) {
        const std::string where = m.context.toStdString() + " / " + m.source.toStdString();
        EXPECT_TRUE(m.finished) << where;
        ASSERT_FALSE(m.translations.isEmpty()) << where;
        for (const QString& form : m.translations) {
            EXPECT_FALSE(form.trimmed().isEmpty()) << where;
            EXPECT_FALSE(cjk.match(form).hasMatch()) << where << " -> " << form.toStdString();
            EXPECT_EQ(Placeholders(form), Placeholders(m.source)) << where << " -> " << form.toStdString();
            // Compares only whether a shortcut mark is there; its position and the letter it marks
            // may differ.
            EXPECT_EQ(form.contains(QLatin1Char('&')), m.source.contains(QLatin1Char('&')))
                << where << " -> " << form.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, TranslationFile, ::testing::Values("nb3150_en.ts", "nb3150_skin_en.ts"));

// Walks arrays and objects to any depth and gathers the strings under "text" and "tooltip". Such a
// key with an array or object as its value is searched like any other, and other plain values add
// nothing.
void CollectSkinTexts(const QJsonValue& value, QStringList& texts) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) CollectSkinTexts(item, texts);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if ((it.key() == QLatin1String("text") || it.key() == QLatin1String("tooltip")) && it->isString())
                texts << it->toString();
            else CollectSkinTexts(*it, texts);
        }
    }
}

using SkinTexts = EnglishInstalled;

TEST_F(SkinTexts, EveryChineseTextOfTheShippedSkinsHasItsEnglishForm) {
    QStringList files{QStringLiteral(":/nb/skin/plain.000")};
    const QDir skins(QStringLiteral(NB_SOURCE_DATA_DIR "/skin"));
    for (const QString& name : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        files << skins.filePath(name + QStringLiteral("/main.000"));
    // The built-in skin plus at least two folders. Without this, a wrong data path would leave the
    // loop with a single file and the test could still pass.
    ASSERT_GE(files.size(), 3);

    ASSERT_TRUE(ui::InstallEnglishTexts());
    static const QRegularExpression cjk(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QStringList texts;
        // Broken JSON gives a null document with an empty object, so it shows up as an empty list
        // in the check below.
        CollectSkinTexts(QJsonDocument::fromJson(file.readAll()).object(), texts);
        EXPECT_FALSE(texts.isEmpty()) << path.toStdString();
        for (const QString& text : texts) {
            // Texts without ideographs, such as digits or Latin letters, may stay the same in
            // English.
            if (!cjk.match(text).hasMatch()) continue;
            EXPECT_NE(ui::SkinText(text), text) << path.toStdString() << ": " << text.toStdString();
        }
    }
}

} // namespace
} // namespace nb::test
