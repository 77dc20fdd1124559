// Screenshots of the missions' places through a real window (SDL_VIDEODRIVER=offscreen under ctest): each of
// the eight kinds of building behind a stop, seen from across its street at a fixed pose, and mission 13's
// first group waiting at its stop. Each picture is checked where the building's sign and front wall must
// show, for the sign's board and letters and the wall's colour; the group for three shirts side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityPlaces.h"
#include "scenes/gameplay/ChaseCamera.h"
#include "scenes/models/Figure.h"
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
using testsupport::savedWithSmall;

// Angle in degrees between two colours taken as directions: a lit or fogged wall keeps its hue.
float hueAngle(Vec3 a, Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
}

// How far a seen colour is from `c` lit anywhere between dim shade and full sun.
float litDistance(Vec3 seen, Vec3 c) {
    float best = 1e9f;
    for (float k = 0.45f; k <= 1.36f; k += 0.05f) best = std::min(best, glm::length(seen - c * k));
    return best;
}

class PlaceScreenshot : public testsupport::SilentWindowTest {
protected:
    // The main camera held at a fixed pose (the chase camera let go), the HUD put away.
    Camera* holdCamera(missiontest::Gameplay& g, Vec3 eye, Vec3 target) {
        g.object("Canvas")->setActive(false);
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
    // One scene (whose atlas holds every sign), its lots showing in turn what each mission puts there.
    missiontest::Gameplay g(1);
    window->attach(g.engine);
    g.start();
    g.dismissBriefing();
    auto* places = g.object("Places")->getComponent<scenes::city::CityPlaces>();
    for (Place kind : scenes::city::kBuildingPlaces) {
        const char* name = names[static_cast<int>(kind)];
        SCOPED_TRACE(name);
        auto [level, stop] = firstMissionWith(kind);
        ASSERT_NE(level, 0);
        const scenes::city::Plot* plot = scenes::city::plotAt(stop);
        ASSERT_NE(plot, nullptr);
        places->show(level);
        frames(2);
        // From the far pavement, looking at the front a little above eye height.
        const Vec2 front = plot->frontCentre();
        const scenes::models::PlaceModel model = scenes::models::placeModel(kind, plot->size());
        const float street = scenes::city::kStreetHeight;
        Vec3 eye(front.x + plot->facing.x * 17, street + 2.2f, front.y + plot->facing.y * 17);
        Vec3 look(front.x, street + std::min(model.height * 0.35f, 7.f), front.y);
        Camera* cam = holdCamera(g, eye, look);
        ui::Pixels px = savedWithSmall(window->capture(), std::string("place-") + name);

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

// Mission 13's first group waits at its stop: three figures side by side on the kerb, each its own shirt,
// none hiding another.
TEST_F(PlaceScreenshot, MissionThirteensGroupWaitsSideBySide) {
    missiontest::Gameplay g(13);
    window->attach(g.engine);
    g.start();
    g.dismissBriefing();
    frames(2);
    const auto& group = g.scriptAs<MultiPassengerMission>(13).Anim;
    ASSERT_GE(group.size(), 3u);
    Vec3 mid(0);
    for (int i = 0; i < 3; ++i) mid += group[i]->gameObject().transform().position() / 3.f;
    // From the pavement behind them, at a passenger's eye height: past them the street and the stop's column
    // of light.
    const Vec3 facing = group[0]->gameObject().transform().forward();
    Camera* cam = holdCamera(g, mid - facing * 3.2f + Vec3(0, 1.7f, 0), mid + Vec3(0, 1.0f, 0));
    ui::Pixels px = savedWithSmall(window->capture(), "mission13-group");

    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject& figure = group[i]->gameObject();
        const scenes::models::Outfit outfit = scenes::models::outfitFor(figure.name);
        Vec3 chest = figure.transform().position() + Vec3(0, 1.25f, 0);
        for (GameObject* c : figure.children())
            if (c->name == "Figure") chest = c->transform().position() + Vec3(0, 1.25f, 0);
        Vec2 at = onPicture(cam, px, chest);
        Vec3 seen = pixelcheck::average(px, {int(at.x) - 4, int(at.y) - 4, 8, 8});
        EXPECT_LT(hueAngle(seen, rgb255(outfit.shirt) + Vec3(1)), 9.f)
            << "shirt seen as " << seen.x << ", " << seen.y << ", " << seen.z;
        xs.push_back(at.x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_GT(xs[1] - xs[0], 60.f) << "side by side, not inside one another";
    EXPECT_GT(xs[2] - xs[1], 60.f);
}

// The motorbike and its rider from the side and from ahead: red tank and tail, chrome fork and exhaust,
// the headlight, the rider's green jacket and blue helmet where the model puts them.
TEST_F(PlaceScreenshot, TheMotorbikeFromTheSideAndAhead) {
    missiontest::Gameplay g(1);
    window->attach(g.engine);
    g.start();
    g.dismissBriefing();
    frames(2);
    GameObject* bike = g.bike();
    const Transform& t = bike->transform();
    auto onBike = [&](Vec3 local) { return t.position() + t.rotation() * local; };
    struct View {
        const char* name;
        Vec3 eye;  // in the bike's frame
        std::vector<std::pair<Vec3, Color>> parts;
    };
    const Color paint = Color::rgb(0.85f, 0.12f, 0.10f), chrome = Color::rgb(0.75f, 0.76f, 0.78f);
    const Color jacket = Color::rgb(0.10f, 0.55f, 0.30f), helmet = Color::rgb(0.15f, 0.15f, 0.7f);
    for (const View& v :
         {View{"motorbike-side",
               {3.2f, 1.1f, 0.1f},
               {{{0.18f, 0.76f, 0.25f}, paint},
                {{0.26f, 0.42f, -0.6f}, chrome},
                {{0.1f, 0.62f, 0.66f}, chrome},
                {{0.2f, 1.2f, -0.14f}, jacket},
                {{0.1f, 1.76f, -0.02f}, helmet}}},
          View{"motorbike-ahead",
               {0.9f, 1.2f, 3.2f},
               {{{0, 0.92f, 0.75f}, Color::rgb(1.0f, 0.97f, 0.75f)}, {{0, 1.87f, 0.04f}, helmet}}}}) {
        SCOPED_TRACE(v.name);
        Camera* cam = holdCamera(g, onBike(v.eye), onBike({0, 0.8f, 0}));
        ui::Pixels px = savedWithSmall(window->capture(), v.name);
        // Each part shows nearer its own colour than any other part's, the street's or the sky's.
        const std::vector<Vec3> palette = {rgb255(paint),  rgb255(chrome),          rgb255(jacket),
                                           rgb255(helmet), rgb255(cam->clearColor), {60, 60, 66}};
        for (const auto& [local, colour] : v.parts) {
            Vec2 at = onPicture(cam, px, onBike(local));
            Vec3 seen = pixelcheck::average(px, {int(at.x) - 2, int(at.y) - 2, 4, 4}) + Vec3(1);
            const float own = hueAngle(seen, rgb255(colour) + Vec3(1));
            EXPECT_LT(own, 16.f) << "part at (" << local.x << ", " << local.y << ", " << local.z
                                 << ") seen as " << seen.x << ", " << seen.y << ", " << seen.z;
            for (Vec3 other : palette)
                if (glm::length(other - rgb255(colour)) > 1) {
                    EXPECT_LT(litDistance(seen, rgb255(colour)), litDistance(seen, other));
                }
        }
    }
}

}  // namespace
