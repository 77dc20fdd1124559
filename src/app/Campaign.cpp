/*
 * Drives the game through its missions as a state machine: each tick decides from the active scene
 * and the panels on show what to press next. A briefing opens a new record, the ticks after it
 * fill that record in, and the complete panel closes it and leads on to the next briefing.
 * `current` points at the open record and is null between missions. A failure or the end of the
 * last mission sets `done` and asks the engine to quit.
 */
#include "app/Campaign.h"

#include <cstdio>

#include "frontend/LevelSelection.h"
#include "mission/MissionClock.h"
#include "mission/RideResult.h"
#include "mission/Timer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ai/Autopilot.h"
#include "platform/ui/UiEvents.h"
#include "scenes/Scenes.h"

namespace app {

namespace {
constexpr int kLastLevel = 15;
// The complete panel counts the completion and asks for an interstitial when it shows; give it a moment
// before going on, as a player would.
constexpr double kLingerOnComplete = 1.0;
// Fifteen countdowns add up to well under this; a campaign still running then is stuck somewhere.
constexpr double kGiveUpAfter = 3 * 3600.0;

bool isActive(const std::string& name) {
    return platform::find(name) != nullptr;
}

const MissionClock* missionClock() {
    auto* object = platform::find("MissionClock");
    return object ? object->getComponent<MissionClock>() : nullptr;
}
}  // namespace

void Campaign::attach() {
    wallStart = std::chrono::steady_clock::now();
    platform::engine().addSystem(platform::Engine::Phase::Input, [this] { tick(); });
}

// The text must not be empty, since failed() tells a failure by it. `done` keeps later ticks from
// pressing on while the engine winds down.
void Campaign::fail(const std::string& why) {
    error = why;
    platform::log::error("campaign: " + why);
    done = true;
    platform::engine().requestQuit();
}

void Campaign::tick() {
    if (done) return;
    if (platform::Time::unscaledTime() > kGiveUpAfter) {
        fail("still running after " + std::to_string(int(kGiveUpAfter)) + " s of game time");
        return;
    }
    using platform::ui::clickByName;
    int scene = platform::SceneManager::activeSceneIndex();

    if (scene == scenes::kMainMenu) {
        if (isActive("PrivAccepted"))
            clickByName("PrivAccepted");
        else if (isActive("Play"))
            clickByName("Play");
        return;
    }
    if (scene == scenes::kLevelSelection) {
        // Pressed once only, even if the scene stays active for some ticks after the click.
        if (!levelChosen && isActive("Level1")) {
            levelChosen = true;
            clickByName("Level1");
        }
        return;
    }
    if (scene != scenes::kGameplay) return;

    if (isActive("DestPanel") && isActive("DestOk")) {
        record.push_back({});
        // Taken anew after each push_back, which may move the records. The click below has to take
        // the panel down before the next tick, or this branch would add a second record.
        current = &record.back();
        current->level = LevelSelection::SelectedLevel;
        current->countdown = Timer::timeRemaining;
        startedAt = platform::Time::time();
        wallStart = std::chrono::steady_clock::now();
        cutSceneWasOn = false;
        completeSeenAt = -1;
        clickByName("DestOk");
        if (auto* bike = platform::find("MotorBike"))
            if (auto* pilot = bike->getComponent<platform::Autopilot>()) pilot->engaged = true;
        return;
    }
    if (!current) return;

    bool cutSceneOn = isActive("CutSceneCamera");
    // Counts the camera coming on, not the ticks it stays on: off, on, on, off, on makes 2.
    if (cutSceneOn && !cutSceneWasOn) ++current->cutScenes;
    cutSceneWasOn = cutSceneOn;

    if (isActive("LevelFailed")) {
        fail("mission " + std::to_string(current->level) + " failed: the countdown ran out");
        return;
    }
    if (isActive("LevelCompl")) {
        // The times are taken on the panel's first tick only; later ticks just wait. A mission
        // started at 20.0 and seen complete at 84.0 gets 64.0 s, and the campaign goes on from
        // 85.0.
        if (completeSeenAt < 0) {
            completeSeenAt = platform::Time::time();
            current->gameSeconds = completeSeenAt - startedAt;
            current->wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            current->completed = true;
            if (const MissionClock* clock = missionClock()) {
                current->rideSeconds = clock->timing.elapsed;
                current->legs = clock->timing.legs;
                current->par = clock->timing.par;
                current->parLegs = clock->timing.parLegs;
            }
        }
        if (platform::Time::time() - completeSeenAt < kLingerOnComplete) return;
        if (current->level >= kLastLevel) {
            done = true;
            platform::engine().requestQuit();
            return;
        }
        // Cleared before the click, so that ticks with the old panel still up stop at the null
        // check instead of pressing the button again.
        current = nullptr;
        if (!clickByName("NextLevel")) fail("no NextLevel button on the complete panel");
    }
}

// A mission that was not completed adds 0, because its time is stored only when the complete panel
// shows.
double Campaign::gameSeconds() const {
    double sum = 0;
    for (const Mission& m : record) sum += m.gameSeconds;
    return sum;
}

double Campaign::wallSeconds() const {
    double sum = 0;
    for (const Mission& m : record) sum += m.wallSeconds;
    return sum;
}

std::string Campaign::table() const {
    std::string out =
        "mission  countdown  game time used  share  cut-scenes  wall time   ride   par  this run  legs\n";
    char line[160];
    for (const Mission& m : record) {
        // The share is the part of the countdown used: 60 s of 120 s prints 50%. A countdown of 0
        // prints 0% rather than dividing by it.
        std::snprintf(line, sizeof line, "%7d  %8.0fs  %13.1fs  %4.0f%%  %10d  %8.2fs  %5.1fs  %3ds  %7ds ",
                      m.level, m.countdown, m.gameSeconds,
                      m.countdown > 0 ? 100.0 * m.gameSeconds / m.countdown : 0.0, m.cutScenes, m.wallSeconds,
                      m.rideSeconds, m.par, RideResult::parFor(m.rideSeconds));
        out += line;
        for (size_t i = 0; i < m.legs.size(); ++i) {
            std::snprintf(line, sizeof line, " %.1f/%d", m.legs[i], i < m.parLegs.size() ? m.parLegs[i] : 0);
            out += line;
        }
        out += m.completed ? "\n" : "  (not completed)\n";
    }
    std::snprintf(line, sizeof line, "total game time %.1f s in %.2f s of wall time (%.0f x real time)\n",
                  gameSeconds(), wallSeconds(), speedUp());
    out += line;
    return out;
}

}  // namespace app
