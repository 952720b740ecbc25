/*
 * Looks for the card's serial port in three places, in this order: the configured override, the
 * stable link under the device root, and a scan of the ttys in sysfs. Each yields the path to open
 * and the kernel's tty name. That tty name leads into sysfs, where the walk from the tty's device
 * up through its parents meets the strings or USB ids that recognise and name the card. Only the
 * configuration is kept, so each call looks at the file system afresh.
 */
#include "core/card/port_finder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace nb {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMaxAttribute = 256;

// A sysfs attribute with the trailing newline and blanks trimmed; empty
// when missing or unreadable.
std::string readAttribute(const std::string& dir, const char* name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    if (!in) return {};
    std::string text(kMaxAttribute, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is what was really read: a short attribute keeps no NUL padding, and a long one is
    // cut at 256 bytes.
    text.resize(static_cast<std::size_t>(in.gcount()));
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), [&](char c) { return blank(static_cast<unsigned char>(c)); });
    text.erase(text.begin(), first);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Device strings are outside input: one that would not fit or that holds
// control bytes is not used as a name.
bool usableName(const std::string& text) {
    return !text.empty() && text.size() <= CPortFinder::kMaxName &&
           std::none_of(text.begin(), text.end(), [](char c) {
               const auto u = static_cast<unsigned char>(c);
               // Bytes from 0x80 up pass, so a UTF-8 name is accepted.
               return u < 0x20 || u == 0x7F;
           });
}

std::optional<UsbId> usbIdOf(const std::string& dir) {
    // When both attributes are missing the text is just ":". Any count of parsed ids other than
    // one means that this directory has no USB id.
    const std::vector<UsbId> ids = ParseUsbIds(readAttribute(dir, "idVendor") + ":" + readAttribute(dir, "idProduct"));
    if (ids.size() != 1) return std::nullopt;
    return ids.front();
}

} // namespace

CPortFinder::CPortFinder(PortFinderConfig config) : config_(std::move(config)) {}

bool CPortFinder::FindPortName(std::string& portName) const {
    const std::optional<Port> port = find();
    if (!port) return false;
    portName = port->name;
    return true;
}

bool CPortFinder::FindCardNames(std::string& portName, std::string& friendlyName) const {
    const std::optional<Port> port = find();
    if (!port) return false;
    portName = port->name;
    // An override that could not be resolved has no tty name, so it gets the default friendly
    // name.
    const std::optional<std::string> product = port->tty.empty() ? std::nullopt : productOf(port->tty);
    friendlyName = product ? *product : std::string(kDefaultFriendlyName);
    return true;
}

std::optional<CPortFinder::Port> CPortFinder::find() const {
    if (!config_.overridePort.empty()) {
        // A configured override is final: one that is too long gives no port at all, without
        // trying the link or the scan. One that does not resolve is still returned, with an empty
        // tty name.
        if (config_.overridePort.size() > kMaxName) return std::nullopt;
        std::error_code ec;
        const fs::path real = fs::canonical(config_.overridePort, ec);
        const std::string tty = ec ? std::string() : real.filename().string();
        return Port{config_.overridePort, tty};
    }
    if (auto port = fromStableLink()) return port;
    return fromSysfs();
}

std::optional<CPortFinder::Port> CPortFinder::fromStableLink() const {
    const std::string link = config_.devRoot + "/" + std::string(kStableLink);
    std::error_code ec;
    const fs::path target = fs::canonical(link, ec);
    if (ec || link.size() > kMaxName) return std::nullopt;
    // Only a link to a tty the kernel knows counts; a dangling or stray one
    // is ignored.
    const std::string tty = target.filename().string();
    if (tty.empty() || !fs::exists(config_.sysRoot + "/class/tty/" + tty, ec)) return std::nullopt;
    // The link itself is returned, not its target, so the port name stays the same when the card
    // comes back under another tty.
    return Port{link, tty};
}

std::optional<CPortFinder::Port> CPortFinder::fromSysfs() const {
    std::error_code ec;
    std::vector<std::string> ttys;
    // An error ends the listing, and the names gathered so far are still examined.
    for (fs::directory_iterator it(config_.sysRoot + "/class/tty", ec), end; !ec && it != end; it.increment(ec))
        ttys.push_back(it->path().filename().string());
    // ttyS2 before ttyS10: the order of the names as people read them.
    std::sort(ttys.begin(), ttys.end(), [](const std::string& a, const std::string& b) {
        return ::strverscmp(a.c_str(), b.c_str()) < 0;
    });
    for (const std::string& tty : ttys) {
        const std::string name = config_.devRoot + "/" + tty;
        if (name.size() > kMaxName) continue;
        const std::vector<std::string> devices = ancestorsOf(tty);
        if (std::any_of(devices.begin(), devices.end(), [this](const std::string& d) { return isCard(d); }))
            return Port{name, tty};
    }
    return std::nullopt;
}

bool CPortFinder::isCard(const std::string& dir) const {
    // Both strings must match in the same directory, in any letter case; otherwise its USB id has
    // to be in the configured list.
    if (equalsIgnoringCase(readAttribute(dir, "prod_id1"), "LUMO") &&
        equalsIgnoringCase(readAttribute(dir, "prod_id2"), "NB-3150"))
        return true;
    const std::optional<UsbId> id = usbIdOf(dir);
    return id && std::find(config_.usbIds.begin(), config_.usbIds.end(), *id) != config_.usbIds.end();
}

std::optional<std::string> CPortFinder::productOf(const std::string& tty) const {
    // The nearest directory with an identity decides. If its name is unusable the search ends
    // there, since a parent further up, such as a hub, would give the name of another device.
    for (const std::string& dir : ancestorsOf(tty)) {
        const std::string vendorPart = readAttribute(dir, "prod_id1");
        if (!vendorPart.empty()) {
            const std::string model = readAttribute(dir, "prod_id2");
            const std::string name = model.empty() ? vendorPart : vendorPart + " " + model;
            return usableName(name) ? std::optional(name) : std::nullopt;
        }
        if (usbIdOf(dir)) {
            const std::string name = readAttribute(dir, "product");
            return usableName(name) ? std::optional(name) : std::nullopt;
        }
    }
    return std::nullopt;
}

// Lists the device directory first and then its parents, without the root. With root /sys and a
// device at /sys/devices/a/b the result is /sys/devices/a/b, /sys/devices/a, /sys/devices.
std::vector<std::string> CPortFinder::ancestorsOf(const std::string& tty) const {
    std::error_code ec;
    const fs::path root = fs::canonical(config_.sysRoot, ec);
    if (ec) return {};
    // Resolving the "device" link first makes parent_path climb the real device tree instead of
    // the class directory.
    fs::path dir = fs::canonical(config_.sysRoot + "/class/tty/" + tty + "/device", ec);
    if (ec) return {};  // a virtual tty: no device behind it
    std::vector<std::string> dirs;
    // Stay inside the sysfs tree even when a link points out of it.
    while (dir != root && dir.has_relative_path() && dir.string().rfind(root.string() + "/", 0) == 0) {
        dirs.push_back(dir.string());
        dir = dir.parent_path();
    }
    return dirs;
}

} // namespace nb
