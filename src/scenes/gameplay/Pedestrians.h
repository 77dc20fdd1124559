// Pedestrians: people walking the pavements of the gameplay city while street traffic is on. Each walks one
// stretch of a pavement ring round a block, straight from corner to corner and back again at either end of
// its stretch; a stretch stops short of every keep-out zone (task targets, cut-scene orbits, bus stops), so
// nobody walks through a stop or a cut-scene. They walk on the scaled clock (their Animator), so they stand
// at time scale 0. Built the first frame traffic is on, round the motorbike; who is left far behind comes
// back near it, out of its sight; only those near the motorbike are drawn; hidden while traffic is off.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ai/KeepOut.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace scenes::gameplay {

class Pedestrians : public platform::Component {
public:
    std::vector<std::vector<platform::Vec2>> rings;  // closed walking lines, one per block, in world x/z
    std::vector<platform::KeepOut> zones;
    float height = 0;                        // world y of the pavements
    platform::GameObject* player = nullptr;  // people keep to the streets round the motorbike
    int count = 48;

    void update() override;

    const std::vector<platform::GameObject*>& walkers() const { return objects; }
    // Metres a walker keeps from every zone.
    static constexpr float kClearance = 0.6f;

private:
    // One stretch of a ring a walker goes up and down (or round, when the whole ring is clear).
    struct Stretch {
        int ring;
        float from, to;  // metres along the ring
        bool whole;
    };
    struct Walker {
        int stretch;
        float at;    // metres along the ring
        float goal;  // where this leg ends
        int dir;     // +1 or -1 along the ring
        platform::Animator* animator;
        platform::GameObject* body;  // the figure under the walker, drawn only near the motorbike
    };
    void build();
    void nextLeg(Walker& w);
    // Puts walkers far from the motorbike back on a stretch near it (`anywhere`: in sight too).
    void recycle(bool anywhere);
    platform::Vec2 pointAt(int ring, float s) const;
    float perimeter(int ring) const;
    float uniform();

    std::vector<Stretch> stretches;
    std::vector<Walker> people;
    std::vector<platform::GameObject*> objects;
    unsigned rng = 0x9ed35u;
    int framesSinceRecycle = 0;
    bool built = false, shown = false;
};

}  // namespace scenes::gameplay
