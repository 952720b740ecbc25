/*
 * Finds the command contained in an object's name by trying a fixed list of texts in order, with
 * case mattering.
 */
#include "gui/skin/skin_command.h"

#include <array>

namespace nb::ui {

QString SkinCommandFor(const QString& objectName) {
    // Order matters: the first text found anywhere in the name wins.
    static const std::array<QString, 14> kCommands = {
        QStringLiteral("SMS_GET"),      QStringLiteral("SMS_SEND"), QStringLiteral("PHONE_CALL"),
        QStringLiteral("NET"),          QStringLiteral("PHONE_RECEPT"),
        QStringLiteral("PHONE_HANGUP"), QStringLiteral("M_OPEN"),   QStringLiteral("M_CLOSE"),
        QStringLiteral("BOOK"),         QStringLiteral("SETUP"),    QStringLiteral("help"),
        QStringLiteral("v_up"),         QStringLiteral("v_down"),   QStringLiteral("option"),
    };
    // "NET_SETUP" gives "NET", which stands before "SETUP" in the list; "Help" gives nothing, as
    // only "help" is listed.
    for (const QString& command : kCommands)
        if (objectName.contains(command)) return command;
    return {};
}

} // namespace nb::ui
