/*
 * Adds up the countdown's running time in `timing`: begin() resets it, update() adds each running
 * frame, and taskReached() cuts it into legs until the last task freezes it.
 */
#include "mission/MissionClock.h"

#include <utility>

#include "mission/Timer.h"

void MissionClock::begin(int level, int passengers, int par, std::vector<int> parLegs) {
    timing = MissionTiming{};
    timing.level = level;
    timing.passengers = passengers;
    timing.par = par;
    timing.parLegs = std::move(parLegs);
}

void MissionClock::taskReached(bool dropOff, bool last) {
    if (timing.finished) return;
    if (dropOff) {
        // Drop-offs at 40 s and 95 s elapsed give legs of 40 s and 55 s.
        timing.legs.push_back(timing.elapsed - timing.legStart);
        timing.legStart = timing.elapsed;
    }
    if (last) {
        timing.finished = true;
        timing.timeLeft = Timer::timeRemaining;
    }
}

void MissionClock::update() {
    if (timing.finished || !Timer::timerIsRunning || Timer::timeRemaining <= 0) return;
    timing.elapsed += Timer::frameSeconds();
}
