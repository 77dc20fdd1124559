#include "scenes/gameplay/StreetLife.h"

#include <cmath>

#include "platform/Scene.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/MissionStops.h"
#include "scenes/gameplay/Missions.h"
#include "scenes/gameplay/Pedestrians.h"
#include "scenes/gameplay/StreetTraffic.h"

namespace scenes::gameplay {

using platform::KeepOut;
using platform::Vec2;

std::vector<KeepOut> streetKeepOuts() {
    std::vector<KeepOut> zones;
    for (const city::MissionStops& m : city::missionStops())
        for (const city::BikePose& t : m.tasks) {
            // The trigger's box turned by the pose's yaw: its width along the pose's right.
            float yaw = t.yaw * 3.14159265f / 180.f;
            zones.push_back(KeepOut::rectangle({t.x, t.z}, {kTargetWidth * 0.5f, kTargetLength * 0.5f},
                                               {std::cos(yaw), -std::sin(yaw)}));
        }
    for (const city::Clearing& c : city::layout().clearings)
        zones.push_back(KeepOut::circle(c.centre, c.radius));
    return zones;
}

namespace {

// The walking line round each block, a little nearer the buildings than the middle of the pavement (clear
// of lamp posts and avenue trees at the kerb).
std::vector<std::vector<Vec2>> pavementRings(const city::CityLayout& c) {
    const float inset = c.pavement * 0.84f;
    std::vector<std::vector<Vec2>> rings;
    for (size_t i = 0; i + 1 < c.streetsX.size(); ++i)
        for (size_t j = 0; j + 1 < c.streetsZ.size(); ++j) {
            float x0 = c.streetsX[i] + c.widthX[i] * 0.5f + inset;
            float x1 = c.streetsX[i + 1] - c.widthX[i + 1] * 0.5f - inset;
            float z0 = c.streetsZ[j] + c.widthZ[j] * 0.5f + inset;
            float z1 = c.streetsZ[j + 1] - c.widthZ[j + 1] * 0.5f - inset;
            if (x1 - x0 < 8 || z1 - z0 < 8) continue;
            rings.push_back({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}});
        }
    return rings;
}

}  // namespace

void addStreetLife(platform::Scene& scene, platform::GameObject* bike, platform::AudioSource* trafficHorns) {
    const city::CityLayout& c = city::layout();
    std::vector<KeepOut> zones = streetKeepOuts();

    auto* traffic = scene.createObject("StreetTraffic")->addComponent<StreetTraffic>();
    traffic->player = bike;
    traffic->trafficHorns = trafficHorns;
    traffic->zones = zones;

    auto* walkers = scene.createObject("Pedestrians")->addComponent<Pedestrians>();
    walkers->rings = pavementRings(c);
    walkers->height = city::kStreetHeight + 0.06f;  // on the pavement slab
    walkers->zones = zones;
    walkers->player = bike;
    // Shelters and the people waiting at them.
    for (const city::BusStop& s : c.busStops) {
        walkers->zones.push_back(KeepOut::circle(s.stop, 6.f));
        walkers->zones.push_back(KeepOut::circle({s.shelter.x, s.shelter.z}, 3.5f));
    }
}

}  // namespace scenes::gameplay
