#pragma once
// Reads the byte counters of the ppp interface from sysfs. A counter that
// cannot be read (no interface yet, or it vanished) reads as 0.
#include "dialup/traffic_sample.h"

#include <string>

namespace nb {

class CTrafficStats {
public:
    explicit CTrafficStats(std::string sysfsRoot = "/sys");

    // The interface of the connection ("ppp0"); empty: none.
    void SetInterface(const std::string& name);
    // The low 32 bits of tx_bytes and rx_bytes.
    TrafficSample Read() const;

private:
    std::string root_;
    std::string interface_;
};

} // namespace nb
