#include "sim_card.h"

namespace nb::cardsim {

struct SimCard::Impl {
    CardState state;
};

SimCard::SimCard(CardState initial) : impl_(std::make_unique<Impl>()) { impl_->state = std::move(initial); }
SimCard::~SimCard() = default;
bool SimCard::Start() { return false; }
std::string SimCard::SlavePath() const { return {}; }
void SimCard::SetTrafficLog(TrafficLog) {}
std::string SimCard::Control(const std::string&) { return "ERROR not ready"; }
std::vector<std::string> SimCard::ReceivedLines() const { return {}; }
void SimCard::ClearReceivedLines() {}
bool SimCard::WaitForLine(const std::string&, std::chrono::milliseconds) { return false; }
std::optional<SentMessage> SimCard::LastSentMessage() const { return std::nullopt; }
bool SimCard::Store(StoredMessage) { return false; }
int SimCard::StoredCount() const { return 0; }
CardState SimCard::State() const { return impl_->state; }
bool SimCard::InDataMode() const { return false; }
void SimCard::Unplug() {}

} // namespace nb::cardsim
