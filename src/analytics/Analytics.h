// Analytics: the static facade all usage reporting goes through. Each operation turns one game event into a
// design event (identifier category:name:value) and, for level and reward events, a progression or ad event
// sent first. Stateless; the service behind it (platform::services().analytics) drops what it cannot take.
#pragma once

#include <string>

class Analytics {
public:
    Analytics() = delete;

    // Initialises the service; `val` is ignored and repeated calls are fine.
    static void initialize(bool val);
    // Design event "screenName:" + screenName.
    static void LogScreen(const std::string& screenName);
    // Design event eventCategory:eventName:value, the value in its shortest form (1 prints as 1).
    static void LogEvent(const std::string& eventCategory, const std::string& eventName, float value);
    static void LogLevelStart(int levelNo);
    static void LogLevelComplete(int levelNo);
    static void LogLevelFail(int levelNo);
    // Ad event (failed to show, rewarded video, network name `scene`, placement `value`), then
    // scene:RewardFail:value.
    static void rewardedVideoFailed(const std::string& scene, int value);
    // Ad event (reward received, ...), then scene:RewardGiven:value.
    static void rewardGivenToUser(const std::string& scene, int value);
    // Ends the analytics session.
    static void GameOver();

    // The identifier LogEvent sends, exposed for the few callers that build one themselves.
    static std::string eventId(const std::string& eventCategory, const std::string& eventName, float value);
};
