// The analytics facade and AnalyticsStarter against the recording service: identifiers, the event catalogue,
// the order of progression or ad event before the design event, and what reaches --trace.
#include <gtest/gtest.h>

#include <functional>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsStarter.h"
#include "platform/Engine.h"
#include "platform/Trace.h"
#include "support/PlugIn.h"

using namespace platform;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { rec = testsupport::plugIn<RecordingAnalytics>(engine.services().analytics); }
    void TearDown() override { trace::setSink(nullptr); }

    Engine engine;
    RecordingAnalytics* rec = nullptr;
};

struct CatalogueRow {
    const char* caller;
    std::function<void()> call;
    std::string id;
};

}  // namespace

TEST_F(AnalyticsTest, EveryCatalogueCallGivesExactlyItsIdentifier) {
    const int n = 7;
    const CatalogueRow rows[] = {
        {"menu starts", [] { Analytics::LogEvent("MainMenu", "GameStarted", 1); }, "MainMenu:GameStarted:1"},
        {"quit in the menu", [] { Analytics::LogEvent("MainMenu", "QuitGame", 1); }, "MainMenu:QuitGame:1"},
        {"play button", [] { Analytics::LogEvent("MainMenu", "PlayButtonClicked", 1); },
         "MainMenu:PlayButtonClicked:1"},
        {"privacy accepted", [] { Analytics::LogEvent("MainMenu", "PrivacyAccepted", 1); },
         "MainMenu:PrivacyAccepted:1"},
        {"rate button", [] { Analytics::LogEvent("MainMenu", "RateUS", 1); }, "MainMenu:RateUS:1"},
        {"privacy web page", [] { Analytics::LogEvent("MainMenu", "VisitWeb", 1); }, "MainMenu:VisitWeb:1"},
        {"exit button", [] { Analytics::LogEvent("MainMenu", "ApplicationQuit", 1); },
         "MainMenu:ApplicationQuit:1"},
        {"selection starts", [] { Analytics::LogEvent("LevelSelection", "LevelSelection", 1); },
         "LevelSelection:LevelSelection:1"},
        {"quit in the selection", [] { Analytics::LogEvent("LevelSelection", "QuitGame", 1); },
         "LevelSelection:QuitGame:1"},
        {"level chosen", [] { Analytics::LogEvent("LevelSelection", "LevelSelected", 1); },
         "LevelSelection:LevelSelected:1"},
        {"unlock reward given", [] { Analytics::rewardGivenToUser("LevelSelection", n); },
         "LevelSelection:RewardGiven:7"},
        {"unlock reward failed", [] { Analytics::rewardedVideoFailed("LevelSelection", n); },
         "LevelSelection:RewardFail:7"},
        {"gameplay starts", [] { Analytics::LogLevelStart(n); }, "GamePlay:levelStart:7"},
        {"quit in gameplay", [] { Analytics::LogEvent("GamePlay", "QuitGame", 1); }, "GamePlay:QuitGame:1"},
        {"time ran out", [] { Analytics::LogLevelFail(n); }, "LevelFail:levelNumber:7"},
        {"level complete", [] { Analytics::LogLevelComplete(n); }, "LevelComplete:levelNumber:7"},
        {"continue granted", [] { Analytics::rewardGivenToUser("GamePlay", n); }, "GamePlay:RewardGiven:7"},
        {"continue failed", [] { Analytics::rewardedVideoFailed("GamePlay", n); }, "GamePlay:RewardFail:7"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caller);
        rec->clear();
        row.call();
        EXPECT_EQ(rec->designIds(), std::vector<std::string>{row.id});
        ASSERT_FALSE(rec->events.empty());
        EXPECT_EQ(rec->events.back().kind, "design");
        EXPECT_FALSE(rec->events.back().hasValue);  // the identifier alone carries the value
    }
}

TEST_F(AnalyticsTest, ValuesPrintInTheirShortestForm) {
    const std::pair<float, const char*> cases[] = {{1, "1"}, {12, "12"}, {15, "15"},
                                                   {0, "0"}, {-3, "-3"}, {2.5f, "2.5"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Analytics::eventId("C", "n", value), std::string("C:n:") + text);
}

TEST_F(AnalyticsTest, LevelEventsSendTheProgressionFirst) {
    struct Case {
        std::function<void(int)> call;
        const char* status;
        const char* id;
    };
    const Case cases[] = {{Analytics::LogLevelStart, "start", "GamePlay:levelStart:12"},
                          {Analytics::LogLevelComplete, "complete", "LevelComplete:levelNumber:12"},
                          {Analytics::LogLevelFail, "fail", "LevelFail:levelNumber:12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        rec->clear();
        c.call(12);
        ASSERT_EQ(rec->kinds(), (std::vector<std::string>{"progression", "design"}));
        const auto& p = rec->events[0].fields;
        EXPECT_EQ(p.at("status"), c.status);
        EXPECT_EQ(p.at("progression01"), "GamePlay");
        EXPECT_EQ(p.at("progression02"), "Level");
        EXPECT_EQ(p.at("score"), "12");
        EXPECT_EQ(rec->events[1].id, c.id);
    }
}

TEST_F(AnalyticsTest, RewardEventsSendTheAdEventFirstWithTheSceneAsNetwork) {
    Analytics::rewardedVideoFailed("GamePlay", 3);
    Analytics::rewardGivenToUser("LevelSelection", 11);
    ASSERT_EQ(rec->kinds(), (std::vector<std::string>{"ad", "design", "ad", "design"}));
    EXPECT_EQ(rec->events[0].fields, (std::map<std::string, std::string>{{"action", "failed_show"},
                                                                         {"type", "rewarded_video"},
                                                                         {"ad_network", "GamePlay"},
                                                                         {"placement", "3"}}));
    EXPECT_EQ(rec->events[1].id, "GamePlay:RewardFail:3");
    EXPECT_EQ(rec->events[2].fields.at("action"), "reward_received");
    EXPECT_EQ(rec->events[2].fields.at("ad_network"), "LevelSelection");
    EXPECT_EQ(rec->events[2].fields.at("placement"), "11");
    EXPECT_EQ(rec->events[3].id, "LevelSelection:RewardGiven:11");
}

TEST_F(AnalyticsTest, InitialiseScreenAndGameOver) {
    Analytics::initialize(true);
    Analytics::initialize(false);  // the flag is ignored; repeated calls reach the service
    Analytics::LogScreen("Menu");
    Analytics::GameOver();
    EXPECT_EQ(rec->kinds(), (std::vector<std::string>{"initialize", "initialize", "design", "end_session"}));
    EXPECT_EQ(rec->events[2].id, "screenName:Menu");
}

TEST_F(AnalyticsTest, DesignIdentifiersReachTheTrace) {
    std::vector<std::pair<std::string, std::string>> traced;
    trace::setSink(
        [&](const std::string& kind, const std::string& text) { traced.emplace_back(kind, text); });
    Analytics::LogLevelComplete(4);
    EXPECT_EQ(traced,
              (std::vector<std::pair<std::string, std::string>>{{"event", "LevelComplete:levelNumber:4"}}));
}

TEST_F(AnalyticsTest, StarterInitialisesAndSendsItsEventOnce) {
    engine.setBuildList({[](Scene& s) { s.createObject("Analytics")->addComponent<AnalyticsStarter>(); }});
    engine.loadFirstScene(0);
    engine.runFrames(3);
    ASSERT_EQ(rec->kinds(), (std::vector<std::string>{"initialize", "design"}));
    EXPECT_EQ(rec->events[1].id, "eventName");
    EXPECT_TRUE(rec->events[1].hasValue);
    EXPECT_EQ(rec->events[1].value, 50.f);
}
