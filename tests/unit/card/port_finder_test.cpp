/*
 * Checks the search for the card's serial port against a made-up sysfs and dev tree in a temporary
 * folder, so no hardware is needed. Each test adds ttys and device attributes, then asks a finder
 * configured with those two roots for the port and the friendly name. The cases cover PCMCIA
 * product strings, listed USB ids, an override and the nb3150 link in the dev folder, and which of
 * them wins when several apply.
 */
#include "core/card/port_finder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace nb {
namespace {
namespace fs = std::filesystem;

// A sysfs tree laid out as the kernel does: the tty's node under its
// device, a class link to it and a "device" link back up.
class FakeSysfs : public ::testing::Test {
protected:
    void SetUp() override {
        // An array rather than a pointer to a literal, because mkdtemp writes the final name into
        // it.
        char templ[] = "/tmp/nb-sysfs-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        root_ = templ;
        fs::create_directories(sys() + "/class/tty");
        fs::create_directories(dev());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string sys() const { return root_ + "/sys"; }
    std::string dev() const { return root_ + "/dev"; }

    // `device` is the tty's parent device, relative to sys/devices.
    void addTty(const std::string& tty, const std::string& device) {
        const fs::path node = fs::path(sys()) / "devices" / device / "tty" / tty;
        fs::create_directories(node);
        // The link target is relative to the class folder, as in the real sysfs, so the tree holds
        // together under any root.
        fs::create_symlink(fs::relative(node, sys() + "/class/tty"), sys() + "/class/tty/" + tty);
        // Resolved from the node itself: two levels up from <device>/tty/ttyS1 is <device>.
        fs::create_symlink("../..", node / "device");
    }
    // Has no "device" link, so there is no parent whose attributes could identify a card.
    void addVirtualTty(const std::string& tty) {
        const fs::path node = fs::path(sys()) / "devices/virtual/tty" / tty;
        fs::create_directories(node);
        fs::create_symlink(fs::relative(node, sys() + "/class/tty"), sys() + "/class/tty/" + tty);
    }
    // Creates the device folder when needed, so a device can exist without a tty. A second call
    // for the same name replaces the value, and the newline is added as sysfs files have one.
    void attribute(const std::string& device, const std::string& name, const std::string& value) {
        const fs::path dir = fs::path(sys()) / "devices" / device;
        fs::create_directories(dir);
        std::ofstream(dir / name) << value << "\n";
    }
    void pcmciaCard(const std::string& device, const std::string& maker, const std::string& model) {
        attribute(device, "prod_id1", maker);
        attribute(device, "prod_id2", model);
    }
    // Ids are hexadecimal text without 0x, as sysfs shows them: "12d1" stands for 0x12d1.
    void usbDevice(const std::string& device, const std::string& vendor, const std::string& product) {
        attribute(device, "idVendor", vendor);
        attribute(device, "idProduct", product);
    }

    PortFinderConfig config() const {
        PortFinderConfig c;
        c.sysRoot = sys();
        c.devRoot = dev();
        return c;
    }
    // A new finder is made for each call, so changes to the tree or the configuration between two
    // calls count. A failed search becomes "not found", which lets one comparison cover both
    // outcomes.
    std::string port(const PortFinderConfig& c) const {
        std::string name;
        return CPortFinder(c).FindPortName(name) ? name : "not found";
    }
    std::string friendly(const PortFinderConfig& c) const {
        std::string name, friendlyName;
        return CPortFinder(c).FindCardNames(name, friendlyName) ? friendlyName : "not found";
    }

    std::string root_;
};

// Lower-case strings still match, and the friendly name keeps them as written, joined by a space.
TEST_F(FakeSysfs, APcmciaCardIsFoundByItsProductStringsInAnyCase) {
    addVirtualTty("tty0");
    addTty("ttyS0", "platform/serial8250");
    addTty("ttyS1", "pci0000:00/0000:00:1e.0/0000:03:00.0/pcmcia_socket0/0.0");
    pcmciaCard("pci0000:00/0000:00:1e.0/0000:03:00.0/pcmcia_socket0/0.0", "lumo", "nb-3150");
    EXPECT_EQ(port(config()), dev() + "/ttyS1");
    EXPECT_EQ(friendly(config()), "lumo nb-3150");
}

// Maker and model must both match: ttyS1 has the right maker with another model, ttyS2 the
// reverse.
TEST_F(FakeSysfs, OtherCardsAndVirtualTtysAreNotTheCard) {
    addVirtualTty("tty0");
    addVirtualTty("ttyNB");
    addTty("ttyS1", "pcmcia_socket0/0.0");
    pcmciaCard("pcmcia_socket0/0.0", "LUMO", "NB-3000");
    addTty("ttyS2", "pcmcia_socket1/1.0");
    pcmciaCard("pcmcia_socket1/1.0", "OTHER", "NB-3150");
    EXPECT_EQ(port(config()), "not found");
    EXPECT_EQ(friendly(config()), "not found");
}

TEST_F(FakeSysfs, ACardWithoutATtyIsNotFound) {
    pcmciaCard("pcmcia_socket0/0.0", "LUMO", "NB-3150");
    EXPECT_EQ(port(config()), "not found");
}

// Plain text order would put ttyS10 before ttyS2. Natural order compares 2 with 10 as numbers, and
// adding ttyS10 first shows that creation order does not decide.
TEST_F(FakeSysfs, OfTwoCardsTheFirstInNaturalOrderWins) {
    for (const char* tty : {"ttyS10", "ttyS2"}) {
        addTty(tty, std::string("socket/") + tty);
        pcmciaCard(std::string("socket/") + tty, "LUMO", "NB-3150");
    }
    EXPECT_EQ(port(config()), dev() + "/ttyS2");
}

TEST_F(FakeSysfs, AUsbAdapterFromTheListIsFoundThroughItsAncestors) {
    const std::string usb = "pci0000:00/0000:00:14.0/usb1/1-2";
    usbDevice(usb, "12d1", "1001");
    attribute(usb, "product", "CDMA Modem");
    // The tty's own device has no ids; they sit two levels up, at usb1/1-2, so the finder has to
    // climb.
    addTty("ttyUSB0", usb + "/1-2:1.0/ttyUSB0");
    EXPECT_EQ(port(config()), "not found") << "not in the list";

    PortFinderConfig c = config();
    c.usbIds = {{0x05c6, 0x6000}, {0x12d1, 0x1001}};
    EXPECT_EQ(port(c), dev() + "/ttyUSB0");
    EXPECT_EQ(friendly(c), "CDMA Modem");
}

// The product text is tried missing, with two lines, and at the length limit: 128 characters fall
// back to the default name, 127 are still used.
TEST_F(FakeSysfs, WithoutUsableProductStringsTheDefaultNameIsUsed) {
    PortFinderConfig c = config();
    c.usbIds = {{0x12d1, 0x1001}};
    usbDevice("usb1/1-1", "12d1", "1001");
    addTty("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0");
    EXPECT_EQ(friendly(c), CPortFinder::kDefaultFriendlyName);
    attribute("usb1/1-1", "product", "Modem\nplusdebug 1");  // a second line is not a name
    EXPECT_EQ(friendly(c), CPortFinder::kDefaultFriendlyName);
    attribute("usb1/1-1", "product", std::string(128, 'M'));
    EXPECT_EQ(friendly(c), CPortFinder::kDefaultFriendlyName);
    attribute("usb1/1-1", "product", std::string(127, 'M'));
    EXPECT_EQ(friendly(c), std::string(127, 'M'));
}

// The override is returned without a look at the tree, so the friendly name is the default one
// although a matching card is present.
TEST_F(FakeSysfs, TheOverrideWinsOverDiscovery) {
    addTty("ttyS1", "pcmcia_socket0/0.0");
    pcmciaCard("pcmcia_socket0/0.0", "LUMO", "NB-3150");
    PortFinderConfig c = config();
    c.overridePort = "/dev/ttyACM7";
    EXPECT_EQ(port(c), "/dev/ttyACM7");
    EXPECT_EQ(friendly(c), CPortFinder::kDefaultFriendlyName);
    // 5 characters of "/dev/" and 123 more make 128, which is refused; the search does not fall
    // back to ttyS1.
    c.overridePort = "/dev/" + std::string(123, 'x');  // 128 characters
    EXPECT_EQ(port(c), "not found");
}

TEST_F(FakeSysfs, TheStableLinkIsFoundFirst) {
    addTty("ttyS1", "pcmcia_socket0/0.0");
    pcmciaCard("pcmcia_socket0/0.0", "LUMO", "NB-3150");
    addTty("ttyUSB3", "usb1/1-1/1-1:1.0/ttyUSB3");
    attribute("usb1/1-1", "idVendor", "1234");
    attribute("usb1/1-1", "idProduct", "5678");
    attribute("usb1/1-1", "product", "NB-3150 USB");
    // The link needs an existing target, so an ordinary file stands in for the device node.
    std::ofstream(dev() + "/ttyUSB3").put('\0');
    fs::create_symlink("ttyUSB3", dev() + "/nb3150");
    // The port is reported as the link's own path, while the friendly name comes from the tty it
    // points to, ttyUSB3. The matching PCMCIA card on ttyS1 is passed over.
    EXPECT_EQ(port(config()), dev() + "/nb3150");
    EXPECT_EQ(friendly(config()), "NB-3150 USB");
}

// A link counts only if its target exists and is a known tty. In both other cases the search goes
// on and finds the PCMCIA card.
TEST_F(FakeSysfs, AStrayOrDanglingStableLinkIsIgnored) {
    addTty("ttyS1", "pcmcia_socket0/0.0");
    pcmciaCard("pcmcia_socket0/0.0", "LUMO", "NB-3150");
    fs::create_symlink("ttyUSB9", dev() + "/nb3150");  // dangling
    EXPECT_EQ(port(config()), dev() + "/ttyS1");
    fs::remove(dev() + "/nb3150");
    std::ofstream(dev() + "/notes").put('x');
    fs::create_symlink("notes", dev() + "/nb3150");  // not a tty
    EXPECT_EQ(port(config()), dev() + "/ttyS1");
}

// A root folder that does not exist is an ordinary failed search, not an exception.
TEST_F(FakeSysfs, AMissingSysfsFindsNothing) {
    PortFinderConfig c = config();
    c.sysRoot = root_ + "/nowhere";
    EXPECT_EQ(port(c), "not found");
}

} // namespace
} // namespace nb
