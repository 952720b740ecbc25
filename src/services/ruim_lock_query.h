/*
 * A query started through StartThread, since Start does nothing; the state is held by shared
 * pointer, so a worker may outlive this object.
 */
#pragma once
// "AT+RLOCK?": the RUIM lock state text.
#include "services/signal_query.h"

namespace nb {

class CRuimLockQuery : public CTimedCommand {
public:
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(2000)};
    explicit CRuimLockQuery(CModemPort& port = TheModemPort());

    void Start() override {}
    Worker StartThread();
    QueryResult Result() const { return state_->Get(); }

private:
    std::shared_ptr<QueryState> state_ = std::make_shared<QueryState>();
};

} // namespace nb
