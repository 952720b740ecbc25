#pragma once
// Finds the card's serial port and the modem name the dialer knows it by.
// In order: an override (the --port option or the settings), the stable
// link <dev>/nb3150 that the udev rule makes, then a walk of the ttys in
// sysfs (in natural order of their names) for a device, or an ancestor of
// it, that is the card: a PCMCIA card whose product strings read "LUMO"
// and "NB-3150", or a USB adapter whose vendor:product is in the list.
#include "core/card/usb_id.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

struct PortFinderConfig {
    std::string sysRoot = "/sys";
    std::string devRoot = "/dev";
    std::vector<UsbId> usbIds;
    std::string overridePort;  // empty: discover
};

class CPortFinder {
public:
    // Longer names are refused rather than cut.
    static constexpr std::size_t kMaxName = 127;
    static constexpr std::string_view kDefaultFriendlyName = "LUMO CDMA2000 1x Voice Fax Modem";
    static constexpr std::string_view kStableLink = "nb3150";

    explicit CPortFinder(PortFinderConfig config = {});

    // True when a port was found; its name goes to `portName`.
    bool FindPortName(std::string& portName) const;
    // True when a port was found. The friendly name is the product strings
    // of the port's device, or kDefaultFriendlyName when it has none.
    bool FindCardNames(std::string& portName, std::string& friendlyName) const;

private:
    struct Port {
        std::string name;  // what Open is given
        std::string tty;   // kernel name, empty when not known to sysfs
    };
    std::optional<Port> find() const;
    std::optional<Port> fromStableLink() const;
    std::optional<Port> fromSysfs() const;
    bool isCard(const std::string& deviceDir) const;
    // Product strings of the nearest PCMCIA or USB device above the tty.
    std::optional<std::string> productOf(const std::string& tty) const;
    // The tty's device and its parents up to the sysfs root, nearest first.
    std::vector<std::string> ancestorsOf(const std::string& tty) const;

    PortFinderConfig config_;
};

} // namespace nb
