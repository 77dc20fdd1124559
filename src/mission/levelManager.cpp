/*
 * Prepares the gameplay scene for the number in LevelSelection::SelectedLevel. start() first
 * forces that number into range, because the analytics call, the index into the mission roots and
 * the briefing lookup read it afterwards. It then switches on one root, clears the task count,
 * applies the stored preferences and stops time behind the briefing. An empty preference counts as
 * not chosen yet and is stored as on.
 */
#include "mission/levelManager.h"

#include <string>

#include "ads/MobAdsNetwork.h"
#include "analytics/Analytics.h"
#include "frontend/BGMLoop.h"
#include "frontend/LevelSelection.h"
#include "frontend/PrefKeys.h"
#include "mission/tasksCompleted.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ui/Label.h"

namespace {
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 15;

constexpr const char* kBriefings[kLastLevel] = {
    "Pick a passenger from a bus Stop & drop him to home.",
    "Give pick & drop service to employees from bus stop to office.",
    "Serve ride to a women from bus stop to home.",
    "Give pick & drop service to Students from home to school.",
    "Take people from 2 different locations and drop them  in town.",
    "Give pick & drop to 2 passenger from home to shopping mall.",
    "Pick 2 passenger from different locations & drop them to shopping mall.",
    "Give pick & drop to two females and drop them to near a hotel.",
    "Drop 2 female passengers at hotel after picking them from thier location.",
    "Pick 2 passengers from location 1 & 2 from location 2 & drop them in bank & coffee shop.",
    "Take 6 passengers from 3 locations & drop them to 3 different destinations.",
    "Give pick & drop service to 6 passengers from 3 different locations to thier desire destinations.",
    "Drop 8 passengers in front of hotel,building & casino after picking from 3 different locations.",
    "Drive to pick passengers from 3 locations & drop them to their destinations.",
    "Pick people from 5 different terminals & drop them to 5 different locations one by one.",
};
}  // namespace

int levelManager::levelCompCount = 0;

void levelManager::resetProcessState() {
    levelCompCount = 0;
}

const char* levelManager::briefingFor(int level) {
    // Level 1 reads element 0 and level 15 element 14; 0 or 16 gives nullptr, so a caller has to
    // check before using the text.
    return level >= kFirstLevel && level <= kLastLevel ? kBriefings[level - 1] : nullptr;
}

void levelManager::start() {
    // A level number from nowhere (a bad hand-over, a test run) must not index past the missions.
    if (LevelSelection::SelectedLevel < kFirstLevel || LevelSelection::SelectedLevel > kLastLevel) {
        platform::log::info("Level " + std::to_string(LevelSelection::SelectedLevel) +
                            " is not a mission; starting mission 1");
        // Written back to the shared selection, so later readers also see mission 1 and not the
        // rejected number.
        LevelSelection::SelectedLevel = kFirstLevel;
    }
    // The pointer can be null, for instance when no menu music object exists, and then there is
    // nothing to destroy.
    if (platform::GameObject* music = BGMLoop::BGM.get()) platform::destroy(music);
    platform::services().device->setKeepScreenOn(true);
    Analytics::LogLevelStart(LevelSelection::SelectedLevel);
    // levels must hold at least as many roots as the selected number: mission 15 uses element 14.
    levels[LevelSelection::SelectedLevel - 1]->setActive(true);
    // The count is static, so without this a total from an earlier mission would carry over into
    // the new one.
    tasksCompleted::completedTasks = 0;
    SetSettings();
    ShowStory();
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowBanner();
}

void levelManager::SetSettings() {
    auto& prefs = *platform::services().prefs;
    const std::string music = prefs.getString(prefkeys::kMusic);
    // With nothing stored, only the default is written; both sources keep the volume and pause
    // flag they already have.
    if (music.empty()) {
        prefs.setString(prefkeys::kMusic, prefkeys::kOn);
    } else {
        const bool on = prefkeys::isOn(music);
        for (platform::AudioSource* source : {Music, TrafficHorns}) {
            // The flag follows the music setting, not the sound setting, so the two stay separate
            // choices when the audio is paused below.
            source->ignoreListenerPause = on;
            source->volume = on ? 1.0f : 0.0f;
        }
    }
    const std::string sound = prefs.getString(prefkeys::kSound);
    if (sound.empty())
        prefs.setString(prefkeys::kSound, prefkeys::kOn);
    else
        platform::services().audio->setPaused(!prefkeys::isOn(sound));
}

void levelManager::ShowStory() {
    // Timer::frameSeconds() multiplies by this scale, so the countdown loses no time while the
    // scale is 0.
    platform::Time::setTimeScale(0);
    // After start() the number is in range and a text is found; the check covers a direct call
    // with another number, which leaves the label unchanged.
    if (const char* text = briefingFor(LevelSelection::SelectedLevel)) Text->text = text;
    DestPanel->setActive(true);
}

void levelManager::onApplicationQuit() {
    Analytics::LogEvent("GamePlay", "QuitGame", 1);
}
