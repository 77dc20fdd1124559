// MissionSnapshot: the state of a mission in progress, kept in the data dir so that a game killed mid-ride
// (a phone does that to a game in the background) can go on where it was. The mission script writes it
// after every task and every 5 s of riding; the main menu offers to resume it; the mission script puts the
// scene back into it with no cut-scene to replay. It is gone once the mission ends or another one starts.
//
// The file comes from outside the running game: its size is bounded, and every field is checked here
// (ranges, kinds, lengths) and again by the mission it names (task count, passenger slots, near its streets).
// One that fails is ignored with one log line and removed; nothing in it can crash the game.
//
// Contents: the snapshot, its text form, the file, the hand-over from the menu to the mission.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mission/MissionScript.h"

struct MissionSnapshot {
    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "mission.json";
    static constexpr std::size_t kMaxBytes = 16 * 1024;
    static constexpr int kMaxSlots = 32;  // passenger slots of the largest mission, with room to spare
    static constexpr int kMaxTasks = 64;
    static constexpr float kMaxSeconds = 3600;  // longer than any countdown and a continue
    static constexpr float kMaxRidden = 86400;  // seconds ridden, continues and all
    static constexpr float kMaxSpeed = 60;      // m/s, beyond the bike's top speed
    static constexpr float kMaxCoordinate = 100000;

    struct Figure {
        bool shown = false;
        Pose pose;
    };

    int level = 0;  // 1..15
    int tasks = 0;  // the task counter
    float timeRemaining = 0;
    Pose bike;
    float speed = 0;  // forward, m/s (negative reversing)
    bool assisted = false;
    // The ride's clock for its result: game seconds ridden, where the current leg began, the legs done.
    double elapsed = 0;
    double legStart = 0;
    std::vector<double> legs;
    std::vector<bool> riders;     // by passenger slot: the riding passenger is on the bike
    std::vector<Figure> figures;  // by passenger slot: the walking figure

    // The text written to the file (JSON).
    std::string encode() const;
    // The snapshot in `text`, or nothing with `why` set to one line for the log.
    static std::optional<MissionSnapshot> decode(std::string_view text, std::string& why);

    // The saved snapshot, if there is a sound one. One that cannot be used is removed, with one log line.
    static std::optional<MissionSnapshot> load();
    // Writes this one in place of the saved one.
    void save() const;
    // Removes the saved one: the mission ended.
    static void discard();
    // Logs why a snapshot cannot be used and removes it.
    static void refuse(const std::string& why);

    // The hand-over from the main menu to the gameplay scene, kept by the running engine: the snapshot the
    // next mission start takes up (once).
    static void requestResume(MissionSnapshot snapshot);
    static std::optional<MissionSnapshot> takeResumeRequest();
};
