#pragma once
// "AT+RLOCK?": the RUIM lock state text.
#include "core/card/text_query.h"

namespace nb {

class CRuimLockQuery : public CTextQuery {
public:
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(2000)};
    explicit CRuimLockQuery(CModemPort& port = TheModemPort());
};

} // namespace nb
