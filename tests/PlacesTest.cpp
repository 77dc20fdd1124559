// The places behind the missions' stops: the data names the place each briefing promises, every lot stays
// off the streets and outside every cut-scene orbit, every model stays inside its lot, and the gameplay
// scene shows at each lot what the selected mission's data names there, solid where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "mission/levelManager.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/TextureAtlas.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityPlaces.h"
#include "scenes/models/PlaceModels.h"
#include "support/GameplayHarness.h"

namespace {

using namespace platform;
namespace city = scenes::city;
using city::Place;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

TEST(Places, EveryPlaceABriefingNamesStandsAtOneOfTheMissionsStops) {
    const std::pair<const char*, Place> words[] = {
        {"bus stop", Place::BusStop},   {"home", Place::House},
        {"office", Place::Office},      {"school", Place::School},
        {"shopping mall", Place::Mall}, {"hotel", Place::Hotel},
        {"bank", Place::Bank},          {"coffee shop", Place::CoffeeShop},
        {"casino", Place::Casino},      {"building", Place::Office},
    };
    std::vector<Place> used;
    for (const auto& m : city::missionStops()) {
        SCOPED_TRACE("mission " + std::to_string(m.level));
        ASSERT_EQ(m.places.size(), m.tasks.size());
        const std::string briefing = lower(levelManager::briefingFor(m.level));
        for (const auto& [word, kind] : words)
            if (briefing.find(word) != std::string::npos) {
                EXPECT_NE(std::find(m.places.begin(), m.places.end(), kind), m.places.end()) << word;
            }
        // One stop, one place, for the whole mission.
        for (size_t a = 0; a < m.tasks.size(); ++a)
            for (size_t b = a + 1; b < m.tasks.size(); ++b)
                if (std::abs(m.tasks[a].x - m.tasks[b].x) < 6 && std::abs(m.tasks[a].z - m.tasks[b].z) < 6) {
                    EXPECT_EQ(m.places[a], m.places[b]) << "tasks " << a << " and " << b;
                }
        for (size_t k = 0; k < m.places.size(); ++k) {
            used.push_back(m.places[k]);
            if (m.places[k] != Place::BusStop) {
                EXPECT_NE(city::plotAt({m.tasks[k].x, m.tasks[k].z}), nullptr) << "no lot behind task " << k;
            }
        }
    }
    for (Place kind : city::kBuildingPlaces)
        EXPECT_NE(std::find(used.begin(), used.end(), kind), used.end()) << int(kind);
}

TEST(Places, LotsStayOffTheStreetsOutsideTheOrbitsAndEveryModelStaysInItsLot) {
    Engine engine;  // whose atlas holds the signs
    const city::CityLayout& c = city::layout();
    ASSERT_GE(c.plots.size(), 7u);
    for (const city::Plot& p : c.plots) {
        SCOPED_TRACE("lot behind (" + std::to_string(p.stop.x) + ", " + std::to_string(p.stop.y) + ")");
        for (float u : {0.f, 0.5f, 1.f})
            for (float v : {0.f, 0.5f, 1.f})
                EXPECT_FALSE(c.roads->onRoad(glm::mix(p.lo, p.hi, Vec2(u, v)), c.pavement - 0.5f));
        for (const city::Clearing& k : c.clearings) {
            Vec2 nearest = glm::clamp(k.centre, p.lo, p.hi);
            EXPECT_GE(glm::length(nearest - k.centre), k.radius) << "in the orbit round " << k.centre.x;
        }
        for (const city::Box& b : c.buildings) {
            Vec2 lo(b.center.x - b.size.x * 0.5f, b.center.z - b.size.z * 0.5f),
                hi = lo + Vec2(b.size.x, b.size.z);
            EXPECT_FALSE(lo.x < p.hi.x - 0.01f && hi.x > p.lo.x + 0.01f && lo.y < p.hi.y - 0.01f &&
                         hi.y > p.lo.y + 0.01f)
                << "a building stands on the lot";
        }
        const Vec2 size = p.size();
        for (Place kind : {Place::BusStop, Place::House, Place::Office, Place::School, Place::Mall,
                           Place::Hotel, Place::Bank, Place::CoffeeShop, Place::Casino}) {
            scenes::models::PlaceModel model = scenes::models::placeModel(kind, size);
            for (const Mesh* m : {model.body.get(), model.signs.get()})
                for (const Vec3& v : m->positions) {
                    EXPECT_TRUE(std::abs(v.x) <= size.x * 0.5f + 0.01f && v.z <= 0.01f &&
                                v.z >= -size.y - 0.01f && v.y >= -0.01f && v.y <= city::Plot::kHeight)
                        << "kind " << int(kind) << ": (" << v.x << ", " << v.y << ", " << v.z << ")";
                    if (::testing::Test::HasFailure()) return;
                }
            EXPECT_FALSE(model.solids.empty()) << int(kind);
        }
    }
}

// Mission 2 drops its passenger at an office tower, mission 6 at a mall, both behind the same stop: only the
// tower reaches 30 m up, and the other lots show what their missions name.
TEST(Places, TheSceneShowsTheSelectedMissionsPlaceAndItIsSolid) {
    const Vec2 stop(258.04f, 136.91f);
    const city::Plot* plot = city::plotAt(stop);
    ASSERT_NE(plot, nullptr);
    const Vec2 front = plot->frontCentre();
    for (auto [level, kind, tall] : {std::tuple{2, Place::Office, true}, std::tuple{6, Place::Mall, false}}) {
        SCOPED_TRACE(level);
        missiontest::Gameplay g(level);
        g.start();
        g.dismissBriefing();
        g.runSeconds(0.2);
        const auto& lots = g.object("Places")->getComponent<city::CityPlaces>()->lots;
        // Every sign found room in the atlas (a full atlas hands out its plain white tile).
        const UvRect plain = render::TextureAtlas::current().tile(render::TextureAtlas::kPlain);
        for (const auto& lot : lots)
            for (const auto& [k, object] : lot.builds)
                for (GameObject* sign : object->children()) {
                    const Mesh& m = *sign->getComponent<MeshRenderer>()->mesh;
                    ASSERT_FALSE(m.uvs.empty());
                    const Vec2 uv = m.uvs.back();
                    const Vec2 lo = glm::min(plain.min, plain.max), hi = glm::max(plain.min, plain.max);
                    EXPECT_FALSE(uv.x >= lo.x && uv.x <= hi.x && uv.y >= lo.y && uv.y <= hi.y)
                        << object->name;
                }
        for (const auto& lot : lots) {
            int shown = 0;
            for (const auto& [k, object] : lot.builds)
                if (object->activeInHierarchy()) {
                    ++shown;
                    EXPECT_EQ(k, city::CityPlaces::placeFor(level, lot.stop));
                }
            EXPECT_EQ(shown, 1);
        }
        EXPECT_EQ(city::CityPlaces::placeFor(level, stop), kind);
        // A ray from the street into the lot at 30 m: the tower stops it, the mall is far below.
        const float h = city::kStreetHeight + 30;
        Vec3 from(front.x + plot->facing.x * 4, h, front.y + plot->facing.y * 4);
        Vec3 to(front.x - plot->facing.x * 15, h, front.y - plot->facing.y * 15);
        EXPECT_EQ(PhysicsWorld::current()->raycast(from, to).hit, tall);
        Vec3 low = from - Vec3(0, 27, 0), lowTo = to - Vec3(0, 27, 0);
        EXPECT_TRUE(PhysicsWorld::current()->raycast(low, lowTo).hit) << "both stand solid at the foot";
    }
}

}  // namespace
