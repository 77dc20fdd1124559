// SimulatedAdNetwork: an ad network that behaves like a real one without leaving the machine.
//
// Contents: the fill modes and their names; the configuration (read from settings); the network. Loads finish
// a few frames after they are asked for; a loaded banner sits at the top of the screen until hidden; an
// interstitial covers the screen until closed; a rewarded video runs for videoSeconds, then grants the reward
// and may be closed (closing it earlier grants nothing). Every event is raised from update(), on the main
// thread, never inside the call that caused it. Headless runs can have shown ads completed after a set time.
// Every load is recorded with its unit identifier, keywords and extras so tests can read them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"

namespace platform::adsdk {

// fill: loads succeed; nofill: loads fail with "No fill."; fail-to-show: loads succeed and full-screen shows
// fail; slow: loads succeed after slowLoadFrames.
enum class FillMode { Fill, NoFill, FailToShow, Slow };

// "fill", "nofill", "fail-to-show", "slow"; anything else is nullopt.
std::optional<FillMode> parseFillMode(const std::string& name);
const char* toString(FillMode mode);

struct SimulatedAdConfig {
    FillMode fill = FillMode::Fill;
    int initFrames = 2;               // frames from initialize() to the completion callback
    int loadFrames = 3;               // frames a load takes
    int slowLoadFrames = 180;         // frames a load takes in slow mode
    double videoSeconds = 5;          // real seconds a rewarded video runs before it grants the reward
    double autoCompleteSeconds = -1;  // >= 0: shown ads close by themselves after this long (a rewarded one
                                      // not before its video ended); < 0: they wait for pressClose()

    // Reads "ads.fill", "ads.initFrames", "ads.loadFrames", "ads.slowLoadFrames", "ads.videoSeconds" and
    // "ads.autoCompleteSeconds" from platform::settings over the given defaults. An unknown fill name logs
    // one line and keeps the default.
    static SimulatedAdConfig fromSettings(const SimulatedAdConfig& defaults);
    static SimulatedAdConfig fromSettings();
};

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* toString(AdFormat format);

struct RecordedRequest {
    AdFormat format;
    std::string unitId;
    AdRequest request;
};

class SimulatedAdNetwork : public AdNetwork {
public:
    // `clock` gives real seconds; the default reads the running engine's real time.
    explicit SimulatedAdNetwork(SimulatedAdConfig config = {}, std::function<double()> clock = {});
    ~SimulatedAdNetwork() override;

    void initialize(std::function<void(const AdInitializationStatus&)> completion) override;
    void setiOSAppPauseOnBackground(bool pause) override { iosPauseOption = pause; }

    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;

    AdDisplay display() const override;
    AdArea bannerArea(float screenWidth, float screenHeight) const override;
    // The close button of the full-screen ad (the window routes its button here).
    void pressClose() override;
    // The player taps the visible banner: it opens, and closes again a frame later.
    void pressBanner() override;

    void update() override;

    // Changes apply to loads and shows asked for from now on.
    SimulatedAdConfig& config();
    const std::vector<RecordedRequest>& requests() const;
    int initializeCalls() const { return initCalls; }
    bool iosPauseOptionSet() const { return iosPauseOption; }
    // How many full-screen ads reached the screen, by format.
    int shownCount(AdFormat format) const;
    // A full-screen ad is up.
    bool fullScreenShowing() const;

    // Shared with the ads it creates, which may outlive the network (process-wide ad objects).
    class Core;

private:
    std::shared_ptr<Core> core;
    int initCalls = 0;
    bool iosPauseOption = false;
    std::optional<AdDisplay> lastPresented;
};

}  // namespace platform::adsdk
