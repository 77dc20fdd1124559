// The ad manager object of a scene: "MobAdsNetwork" with its settings. The first scene that holds one keeps
// it for the rest of the process; later copies remove themselves.
//
// Settings (platform::settings): "ads.bannerId", "ads.rewardedId" (default: the network's test units),
// "ads.interstitialIds" (a JSON array or a comma-separated list; default: the test interstitial unit),
// "ads.packageName" (default: the application identifier), "ads.bannerUsed", "ads.interstitialUsed",
// "ads.rewardedUsed" (default true).
#pragma once

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scenes {

inline constexpr const char* kAdManagerName = "MobAdsNetwork";

platform::GameObject* addAdManager(platform::Scene& scene);

// "a,b" or ["a","b"] to a list; blanks are trimmed, empty entries dropped.
std::vector<std::string> parseUnitList(const std::string& text);

}  // namespace scenes
