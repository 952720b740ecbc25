#pragma once
// What a status query's run found.
#include <string>

namespace nb {

struct QueryResult {
    std::string text;
    // 0 no answer yet, 1 reply parsed, -2 the wait for reply data timed
    // out, -1 the wait failed otherwise.
    int status = 0;
};

} // namespace nb
