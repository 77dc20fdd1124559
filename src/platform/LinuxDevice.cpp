// Contents: network mode parsing; reachability from interfaces; URL checks; spawning and reaping the
// opener; the device's other requests.
#include "platform/LinuxDevice.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace platform {

// --- network -----------------------------------------------------------------------------------------------

std::optional<NetworkMode> parseNetworkMode(std::string_view text) {
    if (text == "auto") return NetworkMode::Auto;
    if (text == "online") return NetworkMode::Online;
    if (text == "offline") return NetworkMode::Offline;
    return std::nullopt;
}

Reachability reachabilityFrom(const std::vector<InterfaceAddress>& addresses) {
    bool reachable = std::any_of(addresses.begin(), addresses.end(), [](const InterfaceAddress& a) {
        return a.up && a.running && !a.loopback && (a.family == AF_INET || a.family == AF_INET6) &&
               !a.linkLocal;
    });
    return reachable ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

std::vector<InterfaceAddress> currentInterfaceAddresses() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        InterfaceAddress a;
        a.name = it->ifa_name ? it->ifa_name : "";
        a.up = it->ifa_flags & IFF_UP;
        a.running = it->ifa_flags & IFF_RUNNING;
        a.loopback = it->ifa_flags & IFF_LOOPBACK;
        a.family = it->ifa_addr ? it->ifa_addr->sa_family : AF_UNSPEC;
        if (a.family == AF_INET) {
            uint32_t host = ntohl(reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr);
            a.linkLocal = (host >> 16) == 0xA9FE;  // 169.254.0.0/16
        } else if (a.family == AF_INET6) {
            a.linkLocal =
                IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<const sockaddr_in6*>(it->ifa_addr)->sin6_addr);
        }
        out.push_back(std::move(a));
    }
    freeifaddrs(list);
    return out;
}

Reachability LinuxDevice::reachability() const {
    switch (network) {
        case NetworkMode::Online:
            return Reachability::ViaLocalAreaNetwork;
        case NetworkMode::Offline:
            return Reachability::NotReachable;
        case NetworkMode::Auto:
            break;
    }
    return reachabilityFrom(currentInterfaceAddresses());
}

// --- opening URLs ------------------------------------------------------------------------------------------

namespace {

// Empty when the URL may be opened, else why not. A leading '-' would read as an option to the opener;
// a control character has no place in a URL; other schemes (file:, a desktop file, a custom handler) could
// run something on this machine.
std::string refusal(const std::string& url) {
    if (url.empty()) return "it is empty";
    if (url.front() == '-') return "it starts with '-'";
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        return "it contains a control character";
    }
    size_t colon = url.find(':');
    std::string scheme = url.substr(0, colon == std::string::npos ? 0 : colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* allowed : {"http", "https", "market", "mailto"}) {
        if (scheme == allowed) return {};
    }
    return "its scheme is not http, https, market or mailto";
}

// Waits for the opener in a thread of its own, so it leaves no zombie and the frame never blocks. Waiting
// for that one pid (not -1) leaves every other child's status to whoever started it.
void reapLater(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until we exit. Harmless, and the URL still opened.
    }
}

}  // namespace

LinuxDevice::LinuxDevice(std::string urlOpener) : opener(std::move(urlOpener)) {}

void LinuxDevice::openUrl(const std::string& url) {
    if (std::string why = refusal(url); !why.empty()) {
        log::error("Device: not opening URL \"" + url + "\": " + why);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The opener may outlive us (a browser it starts): it gets no descriptor of ours beyond the standard
    // three, reads nothing from our stdin, runs in its own session, and starts with default signal handling.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::string program = opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log::error("Device: cannot start " + opener + " to open \"" + url + "\": " + std::strerror(rc));
        return;
    }
    reapLater(pid);
}

// --- the rest ----------------------------------------------------------------------------------------------

void LinuxDevice::vibrate() {
    ++vibrateCount;
    log::info("Vibrate");
}

}  // namespace platform
