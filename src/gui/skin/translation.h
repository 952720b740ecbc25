#pragma once
// The program's texts are Chinese; an English desktop gets them in English.
// Only the program itself installs the English texts: test programs, like a
// Chinese or C locale, keep the Chinese ones.
#include <QLocale>
#include <QString>
#include <functional>
#include <string>

namespace nb::ui {

// The value of an environment variable, empty when it is not set.
using EnvironmentVariable = std::function<std::string(const char* name)>;

// True when the desktop's language for messages is English. The locale is
// the first of LC_ALL, LC_MESSAGES and LANG that is set; LANGUAGE's first
// entry overrides it unless the locale is C or POSIX, as gettext does. With
// no locale variable at all, the system locale's language decides.
bool WantsEnglish(const EnvironmentVariable& variable, QLocale::Language systemLanguage);
bool DesktopWantsEnglish();

// A text a skin shows (a label, a tooltip, its description) in the user's
// language.
QString SkinText(const QString& text);
// The name of a shipped tone, from its file name, in the user's language.
QString SoundText(const QString& name);

// True once the English texts are installed: English help pages are shown.
bool EnglishInstalled();

// Installs Qt's own texts (its dialogs' buttons and labels) in the
// program's language: Chinese, unless the desktop wants English, which they
// are already. False when the system has none (qt6-translations-l10n).
bool InstallQtTexts(bool english);

// Installs the English texts of the core, which the command-line remote
// prints before there is an application. False when they cannot be loaded.
bool InstallEnglishCoreTexts();

// Installs the English texts of the windows, the skins and the core. False
// when they cannot be loaded: the texts stay Chinese. Needs the application.
bool InstallEnglishTexts();

} // namespace nb::ui
