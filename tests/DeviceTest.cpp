// The desktop device: network reachability and its override, opening URLs through a real spawned program,
// and the requests a desktop can only record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/LinuxDevice.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::InterfaceAddress;
using platform::LinuxDevice;
using platform::NetworkMode;
using platform::Reachability;
using platform::log::Capture;
using platform::log::Level;

// --- reachability ------------------------------------------------------------------------------------------

InterfaceAddress addr(std::string name, int family, bool up = true, bool running = true,
                      bool linkLocal = false) {
    InterfaceAddress a;
    a.name = name;
    a.up = up;
    a.running = running;
    // Loopback is worked out from the name, so a row gets a loopback entry just by passing "lo";
    // the other flags come from the arguments, whose defaults describe a healthy, routable
    // address.
    a.loopback = name == "lo";
    a.family = family;
    a.linkLocal = linkLocal;
    return a;
}

// One row of the table: a made-up set of interface entries and the reachability they must add up
// to. The name only labels a failure.
struct ReachCase {
    const char* name;
    std::vector<InterfaceAddress> addresses;
    Reachability expect;
};

// The rows go straight into reachabilityFrom, so the result doesn't depend on the machine running
// the test. One usable address is enough: in the last row eth0 is down and eth1 is link-local, yet
// wlan0 alone makes the network reachable.
TEST(DeviceReachability, FromInterfaceAddresses) {
    const ReachCase cases[] = {
        {"none", {}, Reachability::NotReachable},
        {"loopback only", {addr("lo", AF_INET), addr("lo", AF_INET6)}, Reachability::NotReachable},
        {"ethernet IPv4", {addr("lo", AF_INET), addr("eth0", AF_INET)}, Reachability::ViaLocalAreaNetwork},
        {"wifi IPv6 only", {addr("wlan0", AF_INET6)}, Reachability::ViaLocalAreaNetwork},
        {"interface down", {addr("eth0", AF_INET, false, false)}, Reachability::NotReachable},
        {"up without a link", {addr("eth0", AF_INET, true, false)}, Reachability::NotReachable},
        {"link-local addresses only",
         {addr("eth0", AF_INET, true, true, true), addr("eth0", AF_INET6, true, true, true)},
         Reachability::NotReachable},
        {"link-layer entry only", {addr("eth0", AF_PACKET)}, Reachability::NotReachable},
        {"one good among bad",
         {addr("eth0", AF_INET, false, false), addr("eth1", AF_INET6, true, true, true),
          addr("wlan0", AF_INET)},
         Reachability::ViaLocalAreaNetwork},
    };
    for (const ReachCase& c : cases) EXPECT_EQ(platform::reachabilityFrom(c.addresses), c.expect) << c.name;
}

// Every Linux machine, container or not, has an up loopback with 127.0.0.1: the flags must be read through.
TEST(DeviceReachability, ReadsTheMachinesLoopback) {
    auto addresses = platform::currentInterfaceAddresses();
    bool found = false;
    for (const InterfaceAddress& a : addresses) {
        // Needs all the conditions on the same entry; a loopback IPv6 entry, or one whose up flag
        // was lost, doesn't count.
        if (a.loopback && a.up && a.family == AF_INET && !a.linkLocal) found = true;
    }
    EXPECT_TRUE(found);
}

// Parsing accepts the exact lower-case words only: "Online" and the prefix "on" give no mode, as
// does empty text. The second half then switches one device through the modes.
TEST(DeviceReachability, NetworkFlagOverridesTheInterfaces) {
    const std::pair<const char*, std::optional<NetworkMode>> flags[] = {
        {"auto", NetworkMode::Auto},
        {"online", NetworkMode::Online},
        {"offline", NetworkMode::Offline},
        {"Online", std::nullopt},
        {"", std::nullopt},
        {"on", std::nullopt},
    };
    for (const auto& [text, mode] : flags) EXPECT_EQ(platform::parseNetworkMode(text), mode) << text;

    LinuxDevice device;
    EXPECT_EQ(device.networkMode(), NetworkMode::Auto);
    // In Auto the device must agree with a fresh reading of the real interfaces, whatever they
    // are, so this holds with or without a network. The forced modes below have fixed answers
    // instead.
    EXPECT_EQ(device.reachability(), platform::reachabilityFrom(platform::currentInterfaceAddresses()));
    device.setNetworkMode(NetworkMode::Online);
    EXPECT_EQ(device.reachability(), Reachability::ViaLocalAreaNetwork);
    device.setNetworkMode(NetworkMode::Offline);
    EXPECT_EQ(device.reachability(), Reachability::NotReachable);
}

// --- opening URLs ------------------------------------------------------------------------------------------

// A stand-in opener that records its pid, its argument count and each argument (NUL-terminated), then
// moves the record into place so the test never reads half a file.
constexpr const char* kRecorder = R"(#!/bin/sh
out="$(dirname "$0")/argv"
{ echo $$; echo $#; for a in "$@"; do printf '%s\0' "$a"; done; } > "$out.tmp" && mv "$out.tmp" "$out"
)";

// What one run of the recorder script left behind: its own process id, and its arguments without
// the program name.
struct Recorded {
    pid_t pid = 0;
    std::vector<std::string> args;
};

// Gives each test its own directory with the recorder script in it. A test passes the script's
// path to LinuxDevice, calls openUrl, then uses record() to collect what the spawned process
// received.
class DeviceUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary stream is closed at the end of this statement. That matters because Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream(opener) << kRecorder;
        // A newly written file has no execute permission, and the script can't be started without
        // it.
        fs::permissions(opener, fs::perms::owner_all);
    }

    // Waits for the opener's record; nothing when it did not run within `wait`.
    std::optional<Recorded> record(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
        fs::path file = dir / "argv";
        auto until = std::chrono::steady_clock::now() + wait;
        while (!fs::exists(file)) {
            // The deadline is looked at only after the file was found absent, so a record that is
            // already there is returned however short the wait.
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(file, std::ios::binary);
        Recorded r;
        size_t count = 0;
        in >> r.pid >> count;
        // Extraction stops in front of that newline; left in place, it would become the first
        // character of the first argument.
        in.ignore(1);  // the newline after the count
        std::string arg;
        while (std::getline(in, arg, '\0')) r.args.push_back(arg);
        // Arguments are split at NUL, so one containing spaces or newlines stays whole, and the
        // script's own count confirms that the split is right.
        EXPECT_EQ(r.args.size(), count);
        // Clears the way for the next run: a test that opens several URLs would otherwise get the
        // first record again at once.
        fs::remove(file);
        return r;
    }

    // True once the process is gone entirely; a zombie still answers kill(pid, 0).
    static bool reaped(pid_t pid) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            // Signal 0 delivers nothing and only checks that the process exists. ESRCH alone means
            // it is gone; another error, such as a lack of permission, keeps the loop going.
            if (kill(pid, 0) != 0 && errno == ESRCH) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The order of these three matters: members are initialised as declared, and dir is built from
    // scratch, opener from dir.
    testsupport::TempDir scratch{"pillion-device"};
    fs::path dir = scratch.path;
    fs::path opener = dir / "opener";
};

TEST_F(DeviceUrlTest, ShellMetacharactersReachTheOpenerAsOneArgument) {
    // Each piece would leave a trace if a shell interpreted it: the $(...), the backticks and the
    // command after the semicolon would create the pwned files, and the redirection would create
    // x. The quotes and the star would alter the argument itself.
    const std::string url = "https://x.test/a?b=1&c=$(touch " + (dir / "pwned").string() + ")`touch " +
                            (dir / "pwned2").string() + "`;touch " + (dir / "pwned3").string() + " | cat > " +
                            (dir / "x").string() + " 'q' \"d\" * ~";
    LinuxDevice device(opener.string());
    Capture cap;
    device.openUrl(url);
    auto r = record();
    ASSERT_TRUE(r.has_value()) << "the opener did not run";
    EXPECT_EQ(r->args, std::vector<std::string>{url});
    EXPECT_TRUE(reaped(r->pid)) << "the opener was left a zombie";
    for (const char* name : {"pwned", "pwned2", "pwned3", "x"}) EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(cap.lines().empty());
}

TEST_F(DeviceUrlTest, OpensTheSchemesTheGameUses) {
    LinuxDevice device(opener.string());
    for (std::string url :
         {"https://example.test/privacy", "http://example.test/store/apps/details?id=a.b",
          "market://details?id=com.pillion.game", "HTTPS://EXAMPLE.TEST/", "mailto:a@b.test"}) {
        // Each URL is opened and its record collected before the next, since all runs write to the
        // same argv file.
        device.openUrl(url);
        auto r = record();
        ASSERT_TRUE(r.has_value()) << url;
        EXPECT_EQ(r->args, std::vector<std::string>{url});
    }
}

// URLs can come from a downloaded catalogue: anything that the opener could read as an option, or that
// would open a local file or program, is refused with one error line and nothing is started.
TEST_F(DeviceUrlTest, RefusesUrlsThatAreNotWebOrStoreLinks) {
    LinuxDevice device(opener.string());
    for (std::string url : {"", "-h", "--version", "file:///etc/passwd", "/usr/bin/xterm", "app.desktop",
                            "javascript:alert(1)", "https://x.test/\n--help", "https://x.test/\t"}) {
        // A new capture per URL, so the count of one below belongs to this URL alone.
        Capture cap;
        device.openUrl(url);
        // An assertion rather than an expectation, because the next line indexes the first entry.
        ASSERT_EQ(cap.entries().size(), 1u) << url;
        EXPECT_EQ(cap.entries()[0].level, Level::Error) << url;
    }
    // One wait after the loop covers every refused URL, since a run started by any of them would
    // leave a record. The wait is short because this time it is expected to run out in full.
    EXPECT_FALSE(record(std::chrono::milliseconds(300)).has_value());
}

TEST_F(DeviceUrlTest, MissingOpenerLogsOneError) {
    LinuxDevice device((dir / "no-such-opener").string());
    Capture cap;
    device.openUrl("https://x.test/");
    // Checked without waiting, so the failure to start must be logged by the time openUrl returns.
    ASSERT_EQ(cap.entries().size(), 1u);
    EXPECT_EQ(cap.entries()[0].level, Level::Error);
    EXPECT_NE(cap.entries()[0].text.find("no-such-opener"), std::string::npos) << cap.entries()[0].text;
}

// --- what a desktop records --------------------------------------------------------------------------------

TEST(DeviceRequests, VibrateLogsAndTheRestIsKeptForTheEngine) {
    LinuxDevice device;
    Capture cap;
    device.vibrate();
    device.vibrate();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(cap.lines(), (std::vector<std::string>{"Vibrate", "Vibrate"}));
    EXPECT_EQ(cap.entries()[0].level, Level::Info);
    EXPECT_EQ(device.vibrations(), 2);

    EXPECT_FALSE(device.keepScreenOn());
    device.setKeepScreenOn(true);
    EXPECT_TRUE(device.keepScreenOn());

    EXPECT_FALSE(device.quitRequested());
    device.quit();
    EXPECT_TRUE(device.quitRequested());

    EXPECT_EQ(device.applicationIdentifier(), "com.pillion.game");
    device.setApplicationIdentifier("org.example.taxi");
    EXPECT_EQ(device.applicationIdentifier(), "org.example.taxi");
}

}  // namespace
