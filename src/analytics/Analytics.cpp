/*
 * Turns game events into calls on the analytics service. Level and reward methods send a typed
 * event first and then use LogEvent, which builds its identifier with eventId. Design events all
 * leave through sendDesign, which also writes them to the trace.
 */
#include "analytics/Analytics.h"

#include <charconv>

#include "platform/AnalyticsService.h"
#include "platform/Services.h"
#include "platform/Trace.h"

namespace {

platform::AnalyticsService& service() {
    // The service is looked up on each call and must be set before the first one.
    return *platform::services().analytics;
}

void sendDesign(const std::string& id) {
    platform::trace::emit("event", id);
    service().designEvent(id);
}

}  // namespace

std::string Analytics::eventId(const std::string& eventCategory, const std::string& eventName, float value) {
    // The shortest form of a float fits well within 32 characters.
    char digits[32];
    // Shortest round-trip form: whole numbers print without a decimal point.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::string text = ec == std::errc() ? std::string(digits, end) : std::string("0");
    // GamePlay, levelStart and 3.0f give GamePlay:levelStart:3, while 100000.0f takes the shorter
    // exponent form 1e+05.
    return eventCategory + ":" + eventName + ":" + text;
}

void Analytics::initialize(bool /*val*/) {
    service().initialize();
}

void Analytics::LogScreen(const std::string& screenName) {
    sendDesign("screenName:" + screenName);
}

void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventName, float value) {
    sendDesign(eventId(eventCategory, eventName, value));
}

void Analytics::LogLevelStart(int levelNo) {
    service().progressionEvent(platform::ProgressionStatus::Start, "GamePlay", "Level", levelNo);
    // A float holds whole numbers exactly up to 16777216, far above ordinary level numbers.
    LogEvent("GamePlay", "levelStart", static_cast<float>(levelNo));
}

void Analytics::LogLevelComplete(int levelNo) {
    service().progressionEvent(platform::ProgressionStatus::Complete, "GamePlay", "Level", levelNo);
    // The outcome is the category here: level 7 gives LevelComplete:levelNumber:7, whereas its
    // start gives GamePlay:levelStart:7.
    LogEvent("LevelComplete", "levelNumber", static_cast<float>(levelNo));
}

void Analytics::LogLevelFail(int levelNo) {
    service().progressionEvent(platform::ProgressionStatus::Fail, "GamePlay", "Level", levelNo);
    LogEvent("LevelFail", "levelNumber", static_cast<float>(levelNo));
}

void Analytics::rewardedVideoFailed(const std::string& scene, int value) {
    service().adEvent(platform::AdAction::FailedShow, platform::AdType::RewardedVideo, scene,
                      std::to_string(value));
    LogEvent(scene, "RewardFail", static_cast<float>(value));
}

void Analytics::rewardGivenToUser(const std::string& scene, int value) {
    service().adEvent(platform::AdAction::RewardReceived, platform::AdType::RewardedVideo, scene,
                      std::to_string(value));
    LogEvent(scene, "RewardGiven", static_cast<float>(value));
}

void Analytics::GameOver() {
    service().endSession();
}
