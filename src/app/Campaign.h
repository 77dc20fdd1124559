// Campaign: plays the whole game headless the way a player would — accept the privacy policy, play, level 1,
// dismiss each briefing, let the autopilot ride every mission, and go on with "next level" until mission 15
// is complete — and keeps a record per mission. It only presses buttons by name and switches the autopilot
// on; where the targets are is the autopilot's business.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace app {

class Campaign {
public:
    struct Mission {
        int level = 0;
        float countdown = 0;     // seconds the mission started with
        double gameSeconds = 0;  // scaled game time from the briefing's OK to the complete panel
        int cutScenes = 0;       // times the cut-scene camera came on
        double wallSeconds = 0;
        bool completed = false;
        double rideSeconds = 0;    // the mission clock's time used, as the complete panel shows it
        std::vector<double> legs;  // the clock's legs up to each drop-off
        int par = 0;               // the par in the mission's data
        std::vector<int> parLegs;
    };

    // Installs the driver as an input system of the running engine.
    void attach();
    bool finished() const { return done; }
    bool failed() const { return !error.empty(); }
    const std::string& failure() const { return error; }
    const std::vector<Mission>& missions() const { return record; }
    // The per-mission table, as printed at the end of `--campaign`: after the wall time, the ride's time
    // against its stored par and the par this run sets, then each leg as its time / stored par leg.
    std::string table() const;
    // Game time of the missions over the wall time they took (the last line of the table).
    double gameSeconds() const;
    double wallSeconds() const;
    double speedUp() const { return wallSeconds() > 0 ? gameSeconds() / wallSeconds() : 0.0; }

private:
    void tick();
    void fail(const std::string& why);

    std::vector<Mission> record;
    Mission* current = nullptr;
    double startedAt = 0;
    std::chrono::steady_clock::time_point wallStart;
    bool cutSceneWasOn = false;
    bool levelChosen = false;
    double completeSeenAt = -1;
    bool done = false;
    std::string error;
};

}  // namespace app
