// Device: what the game asks of the phone or desktop it runs on.
//
// Contents: reachability values, the interface, the recording device used by tests and headless runs.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Online means reachable through either kind of network.
inline bool isOnline(Reachability r) {
    return r != Reachability::NotReachable;
}

class Device {
public:
    virtual ~Device() = default;
    virtual void vibrate() = 0;
    virtual void setKeepScreenOn(bool on) = 0;
    virtual Reachability reachability() const = 0;
    // Opens the URL with the system's handler; never through a shell.
    virtual void openUrl(const std::string& url) = 0;
    // Asks the application to quit at the end of the current frame; the engine polls quitRequested().
    virtual void quit() { quitFlag = true; }
    bool quitRequested() const { return quitFlag; }
    virtual std::string applicationIdentifier() const = 0;

protected:
    bool quitFlag = false;
};

// Records every request; reachability and identifier are set by the test or the command line.
class RecordingDevice : public Device {
public:
    void vibrate() override { ++vibrations; }
    void setKeepScreenOn(bool on) override { keepScreenOn = on; }
    Reachability reachability() const override { return reach; }
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    std::string applicationIdentifier() const override { return identifier; }

    int vibrations = 0;
    bool keepScreenOn = false;
    std::vector<std::string> openedUrls;
    Reachability reach = Reachability::ViaLocalAreaNetwork;
    std::string identifier = "com.pillion.game";
};

}  // namespace platform
