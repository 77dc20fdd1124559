#include "frontend/SplitToast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mission/MissionClock.h"
#include "mission/RideResult.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

std::string SplitToast::legText(int leg, int legs, double seconds, int parSeconds) {
    const int ms = static_cast<int>(std::lround(seconds * 1000));
    // A ride of one leg has no "of": its one drop-off is the ride's end.
    std::string out =
        legs > 1 ? "Leg " + std::to_string(leg + 1) + " of " + std::to_string(legs) : "Drop-off";
    out += ": " + RideResult::formatTime(ms);
    if (parSeconds <= 0) return out;
    const double off = seconds - parSeconds;
    char diff[64];
    if (std::abs(off) < 0.05)
        std::snprintf(diff, sizeof diff, ", on par");
    else
        std::snprintf(diff, sizeof diff, ", %.1f s %s par", std::abs(off), off < 0 ? "under" : "over");
    return out + diff;
}

void SplitToast::start() {
    // Legs already on the clock (a ride picked up where it was left) were shown then.
    shownLegs = clock->timing.legs.size();
    box->setActive(false);
}

void SplitToast::update() {
    const MissionTiming& t = clock->timing;
    if (t.legs.size() < shownLegs) shownLegs = t.legs.size();  // the clock began a new mission
    // A leg ends with the drop-off that this frame's clock stands at; legs that come with a resumed ride
    // ended before the game was left, and were shown then.
    constexpr double kJustEnded = 1;
    if (t.legs.size() > shownLegs && t.elapsed - t.legStart > kJustEnded) shownLegs = t.legs.size();
    if (t.legs.size() > shownLegs) {
        const size_t leg = t.legs.size() - 1;
        const int par = leg < t.parLegs.size() ? t.parLegs[leg] : 0;
        const int legs = static_cast<int>(std::max(t.parLegs.size(), t.legs.size()));
        text->text = legText(static_cast<int>(leg), legs, t.legs[leg], par);
        background->color = par <= 0 || t.legs[leg] <= par ? underPar : overPar;
        shownLegs = t.legs.size();
        remaining = kShowSeconds;
    }
    remaining -= platform::Time::deltaTime();
    box->setActive(remaining > 0);
}
