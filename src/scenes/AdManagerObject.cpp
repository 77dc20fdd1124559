/*
 * Builds the ad manager object for a scene and fills its network component from settings, with
 * test unit ids as the fallbacks. The interstitial setting holds several ids in one string, which
 * parseUnitList splits; it accepts a JSON array or a comma-separated list.
 */
#include "scenes/AdManagerObject.h"

#include <nlohmann/json.hpp>

#include "ads/MobAdsNetwork.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Settings.h"

namespace scenes {

namespace {
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to keep; without this return, substr would throw
    // on npos.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::vector<std::string> parseUnitList(const std::string& text) {
    std::vector<std::string> out;
    std::string t = trimmed(text);
    if (!t.empty() && t.front() == '[') {
        // The false argument turns parse exceptions off: broken JSON yields a discarded value that
        // is no array, so the list comes back empty and isn't retried as comma-separated text.
        auto j = nlohmann::json::parse(t, nullptr, false);
        if (j.is_array())
            for (const auto& e : j)
                if (e.is_string() && !trimmed(e.get<std::string>()).empty())
                    out.push_back(trimmed(e.get<std::string>()));
        return out;
    }
    size_t start = 0;
    // `<=` allows a last pass at the very end: in "a," the second pass starts at 2, the length,
    // gets an empty part and stops. Blank parts are dropped, so "a, ,b" gives "a" and "b".
    while (start <= t.size()) {
        size_t comma = t.find(',', start);
        std::string part =
            trimmed(t.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!part.empty()) out.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

platform::GameObject* addAdManager(platform::Scene& scene) {
    namespace settings = platform::settings;
    platform::GameObject* object = scene.createObject(kAdManagerName);
    auto* ads = object->addComponent<MobAdsNetwork>();
    ads->BannerID = settings::getString("ads.bannerId", MobAdsNetwork::kTestBannerId);
    ads->RewardedVideoId = settings::getString("ads.rewardedId", MobAdsNetwork::kTestRewardedId);
    ads->InterstitialIds =
        parseUnitList(settings::getString("ads.interstitialIds", MobAdsNetwork::kTestInterstitialId));
    // Without a setting, the running app's own identifier is used.
    ads->PackageName =
        settings::getString("ads.packageName", platform::services().device->applicationIdentifier());
    ads->bannerUsed = settings::getBool("ads.bannerUsed", true);
    ads->intersitialUsed = settings::getBool("ads.interstitialUsed", true);
    ads->rewardedAdUsed = settings::getBool("ads.rewardedUsed", true);
    return object;
}

}  // namespace scenes
