// CityPlaces: the buildings behind the missions' stops. Each lot (CityLayout's plots) holds one object per
// kind of place that some mission wants there, plus the street's everyday block; when the scene starts, the
// lot shows the kind the selected mission's data names for its stop (MissionStops' places) and hides the
// rest, so the home of one mission may be another's school. Solids come and go with their objects.
#pragma once

#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "scenes/city/MissionStops.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scenes::city {

class CityPlaces : public platform::Component {
public:
    struct Lot {
        platform::Vec2 stop;
        std::vector<std::pair<Place, platform::GameObject*>> builds;
    };
    std::vector<Lot> lots;

    void start() override;
    // Shows at every lot the place mission `level` puts there (the everyday block where it puts none).
    void show(int level);
    // What mission `level` puts behind the stop at `stop` (BusStop where it puts nothing).
    static Place placeFor(int level, platform::Vec2 stop);
};

// Builds the lots' places under `city` and the component that picks among them.
CityPlaces* buildPlaces(platform::Scene& scene, platform::GameObject* city);

}  // namespace scenes::city
