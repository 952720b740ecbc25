/*
 * Reads a skin description from JSON into forms and their objects. ParseSkinFile checks the top
 * level and passes each form to parseForm, which passes each object to parseObject; styles are
 * merged into plain looks on the way, before ParseSkinLook sees them. One faults list runs through
 * all these calls, so a small fault costs only the part it concerns. Parsing fails as a whole only
 * for broken JSON, a top level that is no object, or no usable form.
 */
#include "gui/skin/skin_form.h"

#include "gui/skin/translation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace nb::ui {
namespace {

// The match is exact, case included. For an unknown kind the caller notes a fault and keeps the
// description's default kind.
std::optional<SkinObjectKind> kindOf(const QString& text) {
    if (text == QLatin1String("button")) return SkinObjectKind::Button;
    if (text == QLatin1String("indicator")) return SkinObjectKind::Indicator;
    if (text == QLatin1String("label")) return SkinObjectKind::Label;
    if (text == QLatin1String("group")) return SkinObjectKind::Group;
    if (text == QLatin1String("frame")) return SkinObjectKind::Frame;
    if (text == QLatin1String("area")) return SkinObjectKind::Area;
    return std::nullopt;
}

// A look may start from named styles of the file ("style": "tile" or a list)
// and override their keys.
QJsonObject resolveStyles(const QJsonObject& look, const QJsonObject& styles, QStringList& faults,
                          int depth = 0) {
    const QJsonValue ref = look.value(QLatin1String("style"));
    QStringList names;
    if (ref.isString()) names << ref.toString();
    // toArray() is empty for a string, so a single name is not added twice.
    for (const QJsonValue& v : ref.toArray()) names << v.toString();
    QJsonObject merged;
    for (const QString& name : names) {
        // The depth limit ends styles that refer to themselves or to each other in a ring; a
        // reference cut off there is noted with the same text as a missing style.
        if (!styles.contains(name) || depth > 8) {
            faults << QStringLiteral("style \"%1\" does not exist").arg(name);
            continue;
        }
        const QJsonObject base = resolveStyles(styles.value(name).toObject(), styles, faults, depth + 1);
        // insert() replaces a key already there, so with ["a", "b"] the keys of "b" win over those
        // of "a".
        for (auto it = base.begin(); it != base.end(); ++it) merged.insert(it.key(), it.value());
    }
    // The look's own keys go in last and win over every style. "style" itself is dropped, as it
    // has been resolved by now.
    for (auto it = look.begin(); it != look.end(); ++it)
        if (it.key() != QLatin1String("style")) merged.insert(it.key(), it.value());
    return merged;
}

// Works key by key on the top level only: a nested object is replaced whole. A hover look with
// "font": {"size": 20} therefore loses the family set in the normal look's font.
QJsonObject overlay(QJsonObject base, const QJsonObject& top) {
    for (auto it = top.begin(); it != top.end(); ++it) base.insert(it.key(), it.value());
    return base;
}

SkinObjectDesc parseObject(const QJsonObject& json, const QJsonObject& styles, QStringList& faults) {
    SkinObjectDesc desc;
    desc.name = json.value(QLatin1String("name")).toString();
    const QString kind = json.value(QLatin1String("kind")).toString();
    if (const auto k = kindOf(kind)) desc.kind = *k;
    else faults << QStringLiteral("object \"%1\" has the unknown kind \"%2\"").arg(desc.name, kind);
    bool ok = false;
    desc.rect = ParseSkinRect(json.value(QLatin1String("rect")), &ok);
    // The object is kept with a null rect, so that objects naming it as their parent still find
    // it.
    if (!ok) faults << QStringLiteral("object \"%1\" has no usable rect").arg(desc.name);
    desc.parent = json.value(QLatin1String("parent")).toString();
    desc.visible = json.value(QLatin1String("visible")).toBool(true);
    desc.tooltip = SkinText(json.value(QLatin1String("tooltip")).toString());
    const QJsonObject normal = resolveStyles(json.value(QLatin1String("look")).toObject(), styles, faults);
    // Each state builds on the one before, so a skin writes only the differences: a fill set in
    // "hover" also holds for "pressed" unless that sets its own.
    const QJsonObject hover = overlay(normal, resolveStyles(json.value(QLatin1String("hover")).toObject(), styles, faults));
    const QJsonObject pressed = overlay(hover, resolveStyles(json.value(QLatin1String("pressed")).toObject(), styles, faults));
    desc.normal = ParseSkinLook(normal, faults);
    desc.hover = ParseSkinLook(hover, faults);
    desc.pressed = ParseSkinLook(pressed, faults);
    return desc;
}

std::optional<SkinForm> parseForm(const QJsonObject& json, const QJsonObject& styles, QStringList& faults) {
    SkinForm form;
    form.name = json.value(QLatin1String("name")).toString();
    const QJsonArray size = json.value(QLatin1String("size")).toArray();
    // A missing or short array reads as 0 here, which the check below turns away as an empty size.
    form.size = QSize(size.at(0).toInt(), size.at(1).toInt());
    // Sides from 1 to kMaxSkinExtent pass. The caller notes the fault for a form that is refused.
    if (form.name.isEmpty() || form.size.isEmpty() || form.size.width() > kMaxSkinExtent ||
        form.size.height() > kMaxSkinExtent)
        return std::nullopt;
    form.background = ParseSkinLook(resolveStyles(json.value(QLatin1String("background")).toObject(), styles, faults), faults);
    // Names of the objects accepted so far. Checking a parent against them keeps parents ahead of
    // their children in the list and rules out rings; an object naming itself fails too, since its
    // name is added only afterwards.
    QSet<QString> seen;
    for (const QJsonValue& value : json.value(QLatin1String("objects")).toArray()) {
        SkinObjectDesc desc = parseObject(value.toObject(), styles, faults);
        if (desc.name.isEmpty()) {
            faults << QStringLiteral("an object of form \"%1\" has no name").arg(form.name);
            continue;
        }
        if (seen.contains(desc.name)) {
            faults << QStringLiteral("object \"%1\" appears twice; the first one is used").arg(desc.name);
            continue;
        }
        if (!desc.parent.isEmpty() && !seen.contains(desc.parent)) {
            faults << QStringLiteral("object \"%1\" names the parent \"%2\", which is not listed before it")
                          .arg(desc.name, desc.parent);
            // The object stays in the form, but without a parent.
            desc.parent.clear();
        }
        seen.insert(desc.name);
        form.objects.append(desc);
    }
    return form;
}

} // namespace

// The first form of that name wins. The pointer leads into forms, so it holds only while this
// SkinFile lives and its list is not changed.
const SkinForm* SkinFile::form(const QString& name) const {
    for (const SkinForm& f : forms)
        if (f.name == name) return &f;
    return nullptr;
}

std::optional<SkinFile> ParseSkinFile(const QByteArray& json, const QString& folder, QString& error,
                                      QStringList& faults) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not a skin description (%1 at byte %2)")
                    .arg(parseError.errorString())
                    .arg(parseError.offset);
        return std::nullopt;
    }
    if (!doc.isObject()) {
        error = QStringLiteral("not a skin description (no object at the top)");
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    const QJsonObject styles = root.value(QLatin1String("styles")).toObject();
    SkinFile file;
    file.folder = folder;
    file.pageStyle = root.value(QLatin1String("pageStyle")).toString();
    // A missing or mistyped "forms" reads as an empty array and ends in the error below.
    for (const QJsonValue& value : root.value(QLatin1String("forms")).toArray()) {
        if (auto form = parseForm(value.toObject(), styles, faults)) file.forms.append(*form);
        else faults << QStringLiteral("a form without a name or a usable size was left out");
    }
    if (file.forms.isEmpty()) {
        error = QStringLiteral("the skin holds no usable form");
        return std::nullopt;
    }
    return file;
}

const SkinFile& PlainSkinFile() {
    // Parsed at the first call and kept for the life of the program, so the reference stays good.
    // Should the resource not parse, the result is a file without forms, and form() then gives
    // null for every name.
    static const SkinFile plain = [] {
        QFile resource(QStringLiteral(":/nb/skin/plain.000"));
        resource.open(QIODevice::ReadOnly);
        QString error;
        QStringList faults;
        return ParseSkinFile(resource.readAll(), QString(), error, faults).value_or(SkinFile{});
    }();
    return plain;
}

} // namespace nb::ui
