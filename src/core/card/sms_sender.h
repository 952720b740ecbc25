#pragma once
// Sends one message: "AT+FSET=200", "AT+SMSG=1", the block, then
// "at+smss?" until the card reports an outcome. Posts UM_SMS_SEND_RESULT
// (an SmsSendEvent: started, writing, sent, failed, not supported),
// UM_TIMED_OUT or UM_WAIT_FAILED (message send) to the owner.
#include "core/card/sms_send_block.h"
#include "core/card/timed_command.h"

namespace nb {

class CSmsSender : public CTimedCommand {
public:
    // 10 s between chunks, 300 s for the whole send with its polling,
    // 3 s before each status query.
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(10000),
                                               std::chrono::milliseconds(300000),
                                               std::chrono::milliseconds(3000)};
    explicit CSmsSender(CModemPort& port = TheModemPort());

    // The block to send; set it before Start and leave it while sending.
    void SetBlock(const SmsSendBlock& block) { block_ = block; }
    // Encodes number and text into the block; EncodeSmsBlock's result.
    int SetMessage(std::string_view number, std::string_view text) { return EncodeSmsBlock(number, text, block_); }
    const SmsSendBlock& block() const { return block_; }
    // Starts a send; an empty block is not sent (nothing is posted).
    void Start() override;

private:
    SmsSendBlock block_;
};

} // namespace nb
