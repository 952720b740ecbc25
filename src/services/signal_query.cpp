/*
 * Pairs "AT+CSQ?" with ParseCsqAnswer under the 800 ms timing.
 */
#include "services/signal_query.h"

#include "services/status_replies.h"

namespace nb {

CSignalQuery::CSignalQuery(CModemPort& port) : CTextQuery(port, kTiming, "AT+CSQ?", ParseCsqAnswer) {}

} // namespace nb
