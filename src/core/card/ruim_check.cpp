/*
 * Runs the lock query on a worker and turns its reply text into a result code and an optional
 * status text. CheckRuim starts the query and waits; ClassifyRuimState then matches the text
 * against kRules, first match first.
 */
#include "core/card/ruim_check.h"

#include "core/platform/translate.h"
#include "core/card/ruim_lock_query.h"

#include <array>

namespace nb {
namespace {

struct StateRule {
    std::string_view found;
    int result;
    const char* statusText;  // nullptr: unchanged
};

// The phrases go beyond their first word because a bare "LOCK" would also be found in the "NOLOCK"
// reply.
constexpr std::array kRules = {
    StateRule{"NOLOCK, RUIM is unlocked", kRuimUsable, nullptr},
    StateRule{"READY, PIN had verified", kRuimUsable, nullptr},
    StateRule{"NORUIM, RUIM is not present", kRuimUnavailable,
              NB_TRANSLATE_NOOP("RuimCheck", "未检查到RUIM卡！")},
    StateRule{"PIN, RUIM had locked. Please input 4-digit PIN", kRuimLocked,
              NB_TRANSLATE_NOOP("RuimCheck", "RUIM卡已被锁定！")},
    StateRule{"PUK, RUIM had locked. Please input 8-digit PUK", kRuimLocked,
              NB_TRANSLATE_NOOP("RuimCheck", "RUIM卡已被锁定！")},
    StateRule{"LOCK, RUIM had permanently locked", kRuimLocked,
              NB_TRANSLATE_NOOP("RuimCheck", "RUIM卡已被锁定！")},
};

} // namespace

RuimCheck ClassifyRuimState(const QueryResult& query) {
    // Any status but 1 means there is no parsed text to match, whether the wait failed or has not
    // ended.
    if (query.status != 1) return {kRuimUnavailable, Tr("RuimCheck", "RUIM卡不可用！")};
    std::string_view text = query.text;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    for (const auto& rule : kRules) {
        if (text.find(rule.found) == std::string_view::npos) continue;
        if (!rule.statusText) return {rule.result, std::nullopt};
        return {rule.result, Tr("RuimCheck", rule.statusText)};
    }
    // Text that matches no rule, an empty one included, ends here.
    return {kRuimUnrecognised, Tr("RuimCheck", "不能识别的RUIM卡！")};
}

RuimCheck CheckRuim(CModemPort& port, std::chrono::milliseconds limit) {
    CRuimLockQuery query(port);
    Worker worker = query.StartThread();
    if (!worker.Started()) return {kRuimInternalError, std::nullopt};
    if (!worker.WaitFor(limit)) {
        query.Cancel();
        worker.Detach();
        // A default QueryResult has status 0, so a query given up counts as kRuimUnavailable.
        return ClassifyRuimState({});
    }
    return ClassifyRuimState(query.Result());
}

} // namespace nb
