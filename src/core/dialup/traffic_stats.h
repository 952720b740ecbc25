#pragma once
// Reads the byte counters of the ppp interface from sysfs.
#include "core/dialup/traffic_sample.h"

#include <optional>
#include <string>

namespace nb {

class CTrafficStats {
public:
    explicit CTrafficStats(std::string sysfsRoot = "/sys");

    // The interface of the connection ("ppp0"); empty: none.
    void SetInterface(const std::string& name);
    // The low 32 bits of tx_bytes and rx_bytes; none while there are no
    // counters to read (no interface yet, or pppd ended and took it along).
    // A counter that is there but not a number reads as 0.
    std::optional<TrafficSample> Read() const;

private:
    std::string root_;
    std::string interface_;
};

} // namespace nb
