#pragma once
// The start-up check of the RUIM: query its lock state and classify it.
#include "core/card/modem_port.h"
#include "core/card/query_result.h"

#include <chrono>
#include <optional>
#include <string>

namespace nb {

enum RuimCheckResult : int {
    kRuimInternalError = 0,  // the query could not be run or waited for
    kRuimUsable = 1,
    kRuimUnavailable = 2,
    kRuimLocked = 3,
    kRuimUnrecognised = 4,
};

struct RuimCheck {
    int result = kRuimUnavailable;
    // The main window's new RUIM status text; none: leave it as it is.
    std::optional<std::string> statusText;
};

// Pure: the classification of a finished query.
RuimCheck ClassifyRuimState(const QueryResult& query);

// Runs the query and classifies it. The query ends itself after its chunk
// limit; a card that keeps chattering is given up after `limit`.
RuimCheck CheckRuim(CModemPort& port = TheModemPort(),
                    std::chrono::milliseconds limit = std::chrono::milliseconds(30000));

} // namespace nb
