// The menu's ad manager object: its settings, their defaults and the interstitial list forms.
#include <gtest/gtest.h>

#include "ads/MobAdsNetwork.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "scenes/AdManagerObject.h"

using namespace platform;

namespace {

class AdManagerObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        MobAdsNetwork::resetProcessState();
        settings::clear();
    }
    void TearDown() override { settings::clear(); }

    MobAdsNetwork* build() {
        engine.setBuildList({[](Scene& s) { scenes::addAdManager(s); }});
        engine.loadFirstScene(0);
        engine.runFrames(1);
        return MobAdsNetwork::instance;
    }

    Engine engine;
};

}  // namespace

TEST_F(AdManagerObjectTest, DefaultsAreTheTestUnitsAndTheApplicationIdentifier) {
    MobAdsNetwork* ads = build();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->gameObject().name, "MobAdsNetwork");
    EXPECT_EQ(ads->BannerID, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(ads->RewardedVideoId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(ads->InterstitialIds, std::vector<std::string>{"ca-app-pub-3940256099942544/1033173712"});
    EXPECT_EQ(ads->PackageName, engine.services().device->applicationIdentifier());
    EXPECT_TRUE(ads->bannerUsed && ads->intersitialUsed && ads->rewardedAdUsed);
}

TEST_F(AdManagerObjectTest, SettingsOverrideEveryField) {
    settings::set("ads.bannerId", "banner-x");
    settings::set("ads.rewardedId", "rewarded-x");
    settings::set("ads.interstitialIds", R"(["i-0", "i-1"])");
    settings::set("ads.packageName", "com.example.taxi");
    settings::set("ads.bannerUsed", "false");
    MobAdsNetwork* ads = build();
    EXPECT_EQ(ads->BannerID, "banner-x");
    EXPECT_EQ(ads->RewardedVideoId, "rewarded-x");
    EXPECT_EQ(ads->InterstitialIds, (std::vector<std::string>{"i-0", "i-1"}));
    EXPECT_EQ(ads->PackageName, "com.example.taxi");
    EXPECT_FALSE(ads->bannerUsed);
    EXPECT_TRUE(ads->rewardedAdUsed);
}

TEST_F(AdManagerObjectTest, UnitListsParseFromJsonOrCommas) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a", {"a"}},
        {" a , b,,c ", {"a", "b", "c"}},
        {R"(["a", " b ", "", 3])", {"a", "b"}},
        {"[]", {}},
        {"", {}},
        {"[broken", {}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(scenes::parseUnitList(text), want) << text;
}
