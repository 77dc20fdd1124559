// CityRide: the shipped city with the motorbike and a chain of stop triggers tagged "Destination", the way
// the mission scripts set them up: a stop hides itself when the bike enters, freezes and places the bike for
// a cut-scene of `cutSceneSeconds`, then releases it and shows the next stop. Used by the ride tests and the
// benchmarks.
#pragma once

#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/ai/Autopilot.h"
#include "platform/bike/MotorbikeController.h"
#include "scenes/MotorbikeObject.h"
#include "scenes/city/City.h"
#include "scenes/city/MissionStops.h"

namespace ride {

using namespace platform;

struct RideState {
    GameObject* bike = nullptr;
    std::vector<GameObject*> stops;
    std::vector<double> reachedAt;  // scaled time of each stop's entry
    int entries = 0;
    double startedAt = 0;
    bool finished = false;
};

class StopTrigger : public Component {
public:
    RideState* state = nullptr;
    int index = 0;
    scenes::city::BikePose pose{};
    float cutSceneSeconds = 5;

    void onTriggerEnter(Collider& other) override {
        if (other.tag() != "Player") return;
        ++state->entries;
        state->reachedAt.push_back(Time::time());
        gameObject().setActive(false);
        startSequence(cutScene());
    }

private:
    Sequence cutScene() {
        GameObject* bike = state->bike;
        auto* controller = bike->getComponent<MotorbikeController>();
        auto* body = bike->getComponent<RigidBody>();
        controller->controlEnabled = false;
        controller->neutral = true;
        body->setKinematic(true);
        bike->transform().setPositionAndRotation({pose.x, pose.y, pose.z}, yawDegrees(pose.yaw));
        co_await seconds(cutSceneSeconds);
        controller->controlEnabled = true;
        controller->neutral = false;
        body->setKinematic(false);
        if (index + 1 < int(state->stops.size()))
            state->stops[index + 1]->setActive(true);
        else
            state->finished = true;
    }
};

// Builds the city, the bike at `start` and one trigger (4 x 3 x 4 m) per stop, the first one active.
inline void buildRide(Scene& scene, RideState& state, const scenes::city::BikePose& start,
                      const std::vector<scenes::city::BikePose>& stops, bool autopilot = true) {
    scenes::city::build(scene);
    state.bike = scenes::buildMotorbike(scene);
    state.bike->transform().setPositionAndRotation({start.x, start.y, start.z}, yawDegrees(start.yaw));
    state.bike->getComponent<Autopilot>()->engaged = autopilot;
    for (int i = 0; i < int(stops.size()); ++i) {
        GameObject* stop = scene.createObject("Stop" + std::to_string(i));
        stop->tag = "Destination";
        stop->transform().setPositionAndRotation({stops[i].x, stops[i].y, stops[i].z},
                                                 yawDegrees(stops[i].yaw));
        auto* box = stop->addComponent<Collider>();
        box->isTrigger = true;
        box->center = {0, 1.5f, 0};
        box->size = {4, 3, 4};
        auto* trigger = stop->addComponent<StopTrigger>();
        trigger->state = &state;
        trigger->index = i;
        trigger->pose = stops[i];
        stop->setActive(i == 0);
        state.stops.push_back(stop);
    }
}

}  // namespace ride
