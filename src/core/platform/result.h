#pragma once
// What a core operation gives back: its value, or a Failure in the words of
// the store or the card. The integer codes and message boxes that callers
// and users see are made from it once, where it leaves the core.
#include <string>
#include <utility>
#include <variant>

namespace nb {

struct Failure {
    int code = 0;         // the source's own: SQLite's extended result code, a CardFault
    std::string message;  // its text, UTF-8; empty when there is nothing to show
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    const Failure& failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

} // namespace nb
