#pragma once
// "AT+VOL?": posts UM_VOLUME (0, level) or UM_TIMED_OUT (volume query) to the owner.
#include "core/card/timed_command.h"

#include <atomic>
#include <memory>

namespace nb {

class CVolumeQuery : public CTimedCommand {
public:
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(10000)};
    explicit CVolumeQuery(CModemPort& port = TheModemPort());

    void Start() override;
    int volume() const { return volume_->load(); }

private:
    std::shared_ptr<std::atomic<int>> volume_ = std::make_shared<std::atomic<int>>(-1);
};

} // namespace nb
