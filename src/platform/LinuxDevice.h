// LinuxDevice: the desktop's answers to the device requests. app/ creates it and hands it to Services.
//
// Contents: network mode, interface facts and the reachability rule, the device.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Device.h"

namespace platform {

// Auto asks the machine's network interfaces; Online and Offline (from --network) pin the answer.
enum class NetworkMode { Auto, Online, Offline };

// "auto", "online" or "offline", as the --network flag spells them; nothing for anything else.
std::optional<NetworkMode> parseNetworkMode(std::string_view text);

// What reachability needs to know of one address of one network interface.
struct InterfaceAddress {
    std::string name;
    bool up = false;       // administratively up
    bool running = false;  // has a link (cable in, associated)
    bool loopback = false;
    int family = 0;          // AF_INET, AF_INET6, or anything else (link-layer entries)
    bool linkLocal = false;  // 169.254/16 or fe80::/10: present without any network behind it
};

// Reachable via the local network when any non-loopback interface that is up and running has an IPv4 or
// IPv6 address other than a link-local one. A desktop cannot tell a carrier network from a LAN.
Reachability reachabilityFrom(const std::vector<InterfaceAddress>& addresses);

// The machine's current interface addresses (getifaddrs); empty when they cannot be read.
std::vector<InterfaceAddress> currentInterfaceAddresses();

class LinuxDevice : public Device {
public:
    // `urlOpener` is the program that opens URLs, found on PATH.
    explicit LinuxDevice(std::string urlOpener = "xdg-open");

    // A desktop has no motor: logs "Vibrate" and counts.
    void vibrate() override;
    // Stored for the window backend, which keeps the screen saver off while it is set.
    void setKeepScreenOn(bool on) override { keepOn = on; }
    Reachability reachability() const override;
    // Hands the URL to the opener as its one argument, never through a shell. Only http, https, market and
    // mailto URLs are opened: a catalogue from the network must not make us open local files or programs.
    void openUrl(const std::string& url) override;
    std::string applicationIdentifier() const override { return identifier; }

    bool keepScreenOn() const { return keepOn; }
    int vibrations() const { return vibrateCount; }
    void setNetworkMode(NetworkMode mode) { network = mode; }
    NetworkMode networkMode() const { return network; }
    void setApplicationIdentifier(std::string id) { identifier = std::move(id); }

private:
    std::string opener;
    std::string identifier = "com.pillion.game";
    NetworkMode network = NetworkMode::Auto;
    bool keepOn = false;
    int vibrateCount = 0;
};

}  // namespace platform
