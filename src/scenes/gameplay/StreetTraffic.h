// StreetTraffic: the gameplay city's cars and scooters. Builds them the first frame street traffic is on
// (GameOptions::traffic), on the lanes the keep-out zones leave open, round the motorbike and not on top of
// it; steps them on the scaled frame time with the motorbike as the obstacle they stop for, brings the ones
// left far behind back round it, out of its sight; hides them while traffic is off.
// Each is a kinematic body, so the motorbike bounces off one it rides into while the car stands.
//
// Horns: a car held up by the motorbike sounds its horn after a second (and again while it stays held), and
// now and then a car passing close by toots; they play at the volume and pause rule of the scene's traffic
// horns source, fading with distance.
#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/ai/KeepOut.h"

namespace platform {
class AudioSource;
class GameObject;
class LaneTraffic;
}  // namespace platform

namespace scenes::gameplay {

class StreetTraffic : public platform::Component {
public:
    platform::GameObject* player = nullptr;         // what the vehicles stop for
    platform::AudioSource* trafficHorns = nullptr;  // the horns' volume and pause rule
    std::vector<platform::KeepOut> zones;           // where no vehicle may go
    int cars = 40;
    int scooters = 12;

    StreetTraffic();
    ~StreetTraffic() override;

    void update() override;

    // The vehicles' objects, in the simulation's order (empty until traffic first comes on).
    const std::vector<platform::GameObject*>& vehicles() const { return objects; }
    const platform::LaneTraffic* simulation() const { return sim.get(); }
    int hornsSounded() const { return horns; }

private:
    void build();
    // Brings vehicles that are far from the motorbike back near it (`anywhere`: in sight too).
    void recycle(bool anywhere);
    void soundHorns(float dt);
    void honk(int vehicle, float distance);

    std::unique_ptr<platform::LaneTraffic> sim;
    std::vector<platform::GameObject*> objects;
    std::vector<float> pitch, hornWait;
    std::vector<platform::AudioSource*> hornPool;
    float passingWait = 0;
    unsigned rng = 0x7a11u;
    int nextHorn = 0;
    int framesSinceRecycle = 0;
    int horns = 0;
    bool shown = false;
};

}  // namespace scenes::gameplay
