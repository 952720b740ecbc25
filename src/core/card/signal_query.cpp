/*
 * Supplies CTextQuery with the signal command, its timing and ParseCsqAnswer.
 */
#include "core/card/signal_query.h"

#include "core/card/status_replies.h"

namespace nb {

CSignalQuery::CSignalQuery(CModemPort& port) : CTextQuery(port, kTiming, "AT+CSQ?", ParseCsqAnswer) {}

} // namespace nb
