// MissionClock: the running mission's clock for its result. It counts the game time the countdown runs
// from the briefing's OK to the last task, and the time of each leg (from the start or the last drop-off to
// the next drop-off). The mission scripts tell it when a mission begins and when a task is reached; the
// complete panel and the split toasts read it. It sits beside the countdown in the gameplay scene.
//
// Its whole state is one plain value, `timing`, so a snapshot of the ride can copy it out and back.
#pragma once

#include <vector>

#include "platform/Component.h"

// What the clock knows of the running mission.
struct MissionTiming {
    int level = 0;             // 1..15, 0 before a mission began
    int passengers = 0;        // passengers the mission carries in all
    int par = 0;               // seconds: the autopilot's time, rounded up to 5 s
    std::vector<int> parLegs;  // seconds, one per drop-off, in order
    double elapsed = 0;        // game seconds the countdown has run since the ride began
    double legStart = 0;       // `elapsed` at the last drop-off
    std::vector<double> legs;  // the finished legs, in order
    bool assisted = false;     // the autopilot rode part of it on the rider's request
    bool finished = false;     // the last task was reached: the clock stands
    double timeLeft = 0;       // the countdown when the last task was reached
};

class MissionClock : public platform::Component {
public:
    MissionTiming timing;

    // A mission starts: the clock is set back to 0 with that mission's par.
    void begin(int level, int passengers, int par, std::vector<int> parLegs);
    // The rider reached a task target; a drop-off ends a leg, the last task stops the clock.
    void taskReached(bool dropOff, bool last);

    // Counts the frame's time while the countdown runs, as the countdown does.
    void update() override;
};
