/*
 * Supplies CTextQuery with the lock command, its timing and ParseRlockAnswer.
 */
#include "core/card/ruim_lock_query.h"

#include "core/card/status_replies.h"

namespace nb {

CRuimLockQuery::CRuimLockQuery(CModemPort& port) : CTextQuery(port, kTiming, "AT+RLOCK?", ParseRlockAnswer) {}

} // namespace nb
