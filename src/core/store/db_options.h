#pragma once
// Knobs of the database connection that tests shorten.
namespace nb {

inline constexpr int kDefaultBusyTimeoutMs = 5000;
// How long an operation waits for another connection's lock.
void SetBusyTimeoutMs(int ms);
int BusyTimeoutMs();

} // namespace nb
