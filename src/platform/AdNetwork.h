// AdNetwork: the mobile advertising SDK the ad manager talks to (banner, interstitial, rewarded).
// The full interface and the simulated network live with the ad SDK code (platform/adsdk).
#pragma once

namespace platform {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Called once per frame by the engine: advances loads and shown ads, delivers events on the main thread.
    virtual void update() {}
};

}  // namespace platform
