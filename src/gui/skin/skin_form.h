#pragma once
// The parsed content of a main skin file: its forms, each with a size, a
// background and its named objects in drawing order.
#include "gui/skin/skin_look.h"
#include "gui/skin/skin_object.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace nb::ui {

struct SkinForm {
    QString name;
    QSize size;
    SkinLook background;
    QList<SkinObjectDesc> objects;  // parents before the objects they hold
};

struct SkinFile {
    QString folder;  // images are relative to it
    QString pageStyle;  // style sheet for the pages skinned with this file
    QList<SkinForm> forms;
    const SkinForm* form(const QString& name) const;
};

// Far more than any skin file needs; a larger file is not a skin.
inline constexpr qint64 kMaxSkinFileBytes = 16 * 1024 * 1024;

// Parses "main.000". Structural errors make it fail with `error` set; smaller
// faults (a bad colour, an unknown kind, a parent that does not exist) are
// collected in `faults` and the rest of the file is still used.
std::optional<SkinFile> ParseSkinFile(const QByteArray& json, const QString& folder,
                                      QString& error, QStringList& faults);

// The plain form used when a skin cannot be read: every object drawn as text.
const SkinFile& PlainSkinFile();

} // namespace nb::ui
