/*
 * Decides whether the user wants English and installs the translators that replace the program's
 * Chinese texts. Window, skin and sound texts go through the translators installed in the
 * application. Core texts go through a plain lookup function over a separate static translator,
 * which works before an application exists. InstallEnglishTexts sets up both, the core first, and
 * raises the flag behind EnglishInstalled() last.
 */
#include "gui/skin/translation.h"

#include "core/platform/translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>
#include <string_view>

namespace nb::ui {
namespace {

// "en", "en_GB.UTF-8", "en@quot"; not "eo" or "enm".
bool namesEnglish(std::string_view language) {
    // The length is tested before language[2] is read, since "en" has no third character.
    return language.substr(0, 2) == "en" &&
           (language.size() == 2 || std::string_view("_.@").find(language[2]) != std::string_view::npos);
}

bool isPlainC(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.";
}

const QString kWindowTexts = QStringLiteral(":/nb/i18n/nb3150_en.qm");
bool englishInstalled = false;

// Loaded before the application exists (the command-line remote speaks
// first) and only read afterwards, from any thread.
QTranslator& coreTexts() {
    static QTranslator translator;
    return translator;
}

std::string coreLookup(const char* context, const char* text) {
    const QString found = coreTexts().translate(context, text);
    // An empty result means that the translator does not know the text, so the original is handed
    // back.
    return found.isEmpty() ? std::string(text) : found.toStdString();
}

bool install(const QString& file) {
    // installTranslator does not take ownership, so the application is made the parent; a
    // translator that fails is deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(file) && QCoreApplication::installTranslator(translator)) return true;
    delete translator;
    return false;
}

} // namespace

bool WantsEnglish(const EnvironmentVariable& variable, QLocale::Language systemLanguage) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        // An empty value counts as unset: with LC_ALL empty and LANG=en_US.UTF-8, the search goes
        // on to LANG.
        if (!locale.empty()) break;
    }
    if (locale.empty()) return systemLanguage == QLocale::English;
    // Tested before LANGUAGE is read, so LANG=C with LANGUAGE=en still keeps the Chinese texts.
    if (isPlainC(locale)) return false;
    const std::string languages = variable("LANGUAGE");
    // With LANG=zh_CN.UTF-8 and LANGUAGE=en_GB:zh this gives "en_GB", and English wins. Without a
    // colon find() returns npos, and the whole value is taken.
    const std::string first = languages.substr(0, languages.find(':'));
    return namesEnglish(first.empty() ? locale : first);
}

bool DesktopWantsEnglish() {
    return WantsEnglish(
        [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        },
        QLocale::system().language());
}

QString SkinText(const QString& text) {
    // Qt returns the source text when no translator knows it, so a skin with its own wording still
    // shows it.
    return text.isEmpty() ? text : QCoreApplication::translate("skin", text.toUtf8().constData());
}

QString SoundText(const QString& name) {
    return name.isEmpty() ? name : QCoreApplication::translate("sound", name.toUtf8().constData());
}

bool EnglishInstalled() { return englishInstalled; }

bool InstallQtTexts(bool english) {
    // Qt's own texts are English already.
    if (english) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

bool InstallEnglishCoreTexts() {
    // A translator that is already loaded is not loaded again, so InstallEnglishTexts can follow
    // an earlier call, and other threads can go on reading it.
    if (coreTexts().isEmpty() && !coreTexts().load(kWindowTexts)) return false;
    // Set only after a successful load, so a failure leaves the core's lookup as it was.
    SetTextLookup(&coreLookup);
    return true;
}

bool InstallEnglishTexts() {
    if (!InstallEnglishCoreTexts() || !install(kWindowTexts)) return false;
    // A skin's own texts are a nicety: without them the windows are still English.
    install(QStringLiteral(":/nb/i18n/nb3150_skin_en.qm"));
    englishInstalled = true;
    return true;
}

} // namespace nb::ui
