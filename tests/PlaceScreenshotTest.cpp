// Screenshots of the missions' places through a real window (SDL_VIDEODRIVER=offscreen under ctest): each of
// the eight kinds of building behind a stop, seen from across its street at a fixed pose, and mission 13's
// first group waiting at its stop. Each picture is checked where the building's sign and front wall must
// show, for the sign's board and letters and the wall's colour; the group for three shirts side by side.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Camera.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityPlaces.h"
#include "scenes/gameplay/ChaseCamera.h"
#include "scenes/models/PlaceModels.h"
#include "support/GameplayHarness.h"
#include "support/PixelCheck.h"
#include "support/Screenshots.h"
#include "support/SilentWindow.h"

namespace {

using namespace platform;
using pixelcheck::Box;
using pixelcheck::count;
using scenes::city::Place;
using testsupport::rgb255;
using testsupport::saved;

// Angle in degrees between two colours taken as directions: a lit or fogged wall keeps its hue.
float hueAngle(Vec3 a, Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
}

class PlaceScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        missiontest::resetProcessState();
        window = testsupport::silentWindow();
        if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
    }
    void TearDown() override {
        if (window) window->detach();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) window->step(1.0 / 60);
    }
    // The main camera held at a fixed pose (the chase camera let go).
    Camera* holdCamera(missiontest::Gameplay& g, Vec3 eye, Vec3 target) {
        GameObject* cam = g.object("MainCamera");
        cam->getComponent<scenes::gameplay::ChaseCamera>()->setEnabled(false);
        cam->transform().setPosition(eye);
        cam->transform().lookAt(target);
        frames(3);
        return cam->getComponent<Camera>();
    }
    // Where a world point lands in the picture.
    static Vec2 onPicture(Camera* cam, const ui::Pixels& px, Vec3 world) {
        Vec3 at = cam->worldToScreenPoint(world);
        float s = float(px.width) / ui::Canvas::screenSize().x;
        return {at.x * s, float(px.height) - at.y * s};
    }
    std::unique_ptr<sdl::Window> window;
};

// The first mission (and its stop) whose data puts `kind` behind a stop.
std::pair<int, Vec2> firstMissionWith(Place kind) {
    for (const auto& m : scenes::city::missionStops())
        for (size_t k = 0; k < m.places.size(); ++k)
            if (m.places[k] == kind) return {m.level, {m.tasks[k].x, m.tasks[k].z}};
    return {0, {}};
}

TEST_F(PlaceScreenshot, EachKindOfPlaceShowsItsSignAndWallsFromAcrossTheStreet) {
    const char* names[] = {"", "house", "office", "school", "mall", "hotel", "bank", "coffee-shop", "casino"};
    for (Place kind : scenes::city::kBuildingPlaces) {
        const char* name = names[static_cast<int>(kind)];
        SCOPED_TRACE(name);
        auto [level, stop] = firstMissionWith(kind);
        ASSERT_NE(level, 0);
        const scenes::city::Plot* plot = scenes::city::plotAt(stop);
        ASSERT_NE(plot, nullptr);

        missiontest::Gameplay g(level);
        window->attach(g.engine);
        g.start();
        g.dismissBriefing();
        frames(2);
        // From the far pavement, looking at the front a little above eye height.
        const Vec2 front = plot->frontCentre();
        const scenes::models::PlaceModel model = scenes::models::placeModel(kind, plot->size());
        const float street = scenes::city::kStreetHeight;
        Vec3 eye(front.x + plot->facing.x * 17, street + 2.2f, front.y + plot->facing.y * 17);
        Vec3 look(front.x, street + std::min(model.height * 0.35f, 7.f), front.y);
        Camera* cam = holdCamera(g, eye, look);
        ui::Pixels px = saved(window->capture(), std::string("place-") + name);

        // The lot's frame in the world: +Z towards the street.
        auto world = [&](Vec3 p) {
            Vec2 right(plot->facing.y, -plot->facing.x);
            Vec2 xz = front + right * p.x + plot->facing * p.z;
            return Vec3(xz.x, street + p.y, xz.y);
        };
        GameObject* shown = nullptr;
        for (GameObject* o : g.engine.allObjects())
            if (o->activeInHierarchy() && o->name.rfind("Place", 0) == 0 && o->name != "Places" &&
                glm::length(Vec2(o->transform().position().x, o->transform().position().z) - front) < 0.5f)
                shown = o;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(scenes::city::CityPlaces::placeFor(level, stop), kind);

        const scenes::models::PlaceLook& look3 = scenes::models::placeLook(kind);
        Vec2 sign = onPicture(cam, px, world(model.signCentre));
        ASSERT_TRUE(sign.x > 40 && sign.x < px.width - 40 && sign.y > 20 && sign.y < px.height - 20)
            << "sign at " << sign.x << ", " << sign.y;
        Box around{int(sign.x) - 40, int(sign.y) - 14, 80, 28};
        EXPECT_GT(count(px, around, rgb255(look3.board), 24), 150) << "the sign's board";
        EXPECT_GT(count(px, around, rgb255(look3.letters), 24), 30) << "the sign's letters";

        Vec2 wall = onPicture(cam, px, world(model.wallPoint));
        Vec3 seen = pixelcheck::average(px, {int(wall.x) - 3, int(wall.y) - 3, 6, 6});
        EXPECT_LT(hueAngle(seen, rgb255(look3.wall)), 7.f)
            << "wall seen as " << seen.x << ", " << seen.y << ", " << seen.z;
    }
}

}  // namespace
