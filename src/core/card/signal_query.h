#pragma once
// "AT+CSQ?": the card's signal reading as the text before the comma.
#include "core/card/text_query.h"

namespace nb {

class CSignalQuery : public CTextQuery {
public:
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(800)};
    explicit CSignalQuery(CModemPort& port = TheModemPort());
};

} // namespace nb
