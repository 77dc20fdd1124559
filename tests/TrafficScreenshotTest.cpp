// A street with traffic through a real window (SDL_VIDEODRIVER=offscreen under ctest): the motorbike stands
// in a car's lane facing it, the car stops short of it, and the chase camera sees the car beyond the bike.
// The picture is read back for the car's paint where the car projects and the asphalt under the bike; it is
// kept as docs/street-traffic.png.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/GameOptions.h"
#include "platform/Camera.h"
#include "platform/Mesh.h"
#include "platform/ai/LaneTraffic.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/sdl/Window.h"
#include "scenes/city/CityLayout.h"
#include "scenes/gameplay/StreetTraffic.h"
#include "support/GameplayHarness.h"
#include "support/PixelCheck.h"
#include "support/Screenshots.h"
#include "support/SilentWindow.h"

namespace {

using namespace platform;
using pixelcheck::Box;
using testsupport::saved;

// Dark blue paint under any light: blue well above red and green, and darker than the sky.
bool paintBlue(Vec3 c) {
    return c.x < 90 && c.z > 1.8f * c.x && c.z > c.y + 30;
}
// Asphalt: a dark, nearly neutral grey.
bool asphalt(Vec3 c) {
    return c.x < 110 && c.y < 110 && c.z < 120 && std::abs(c.x - c.z) < 30 && std::abs(c.x - c.y) < 25;
}

int share(const ui::Pixels& p, Box b, bool (*test)(Vec3)) {
    int n = 0, all = 0;
    for (int y = std::max(0, b.y); y < std::min(p.height, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(p.width, b.x + b.w); ++x, ++all)
            n += test(pixelcheck::at(p, x, y));
    return all ? 100 * n / all : 0;
}

TEST(TrafficScreenshot, ABlueCarStopsBeforeTheMotorbikeInAStreetWithTraffic) {
    missiontest::resetProcessState();
    auto window = testsupport::silentWindow();
    if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
    missiontest::Gameplay g(2);
    GameOptions::setTraffic(true, false);
    window->attach(g.engine);
    g.start();
    g.dismissBriefing();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) window->step(1.0 / 60);
    };
    frames(120);

    // A blue car (every seventh from the third) on the move with a long straight street ahead.
    auto& traffic = *g.object("StreetTraffic")->getComponent<scenes::gameplay::StreetTraffic>();
    const RoadGraph& roads = *RoadNetwork::current()->graph;
    int pick = -1;
    for (int attempt = 0; attempt < 20 && pick < 0; ++attempt, frames(30))
        for (size_t i = 2; i < traffic.vehicles().size() && pick < 0; i += 7) {
            const auto& v = traffic.simulation()->vehicles()[i];
            if (traffic.vehicles()[i]->name.rfind("Car", 0) != 0 || v.speed < 3) continue;
            bool clear = true;
            for (float d = -10; d <= 45; d += 2)
                for (const auto& n : roads.nodes())
                    clear = clear && glm::length(v.position + v.heading * d - n.position) > 18;
            if (clear) pick = int(i);
        }
    ASSERT_GE(pick, 0) << "no blue car with a clear street ahead";
    const auto& v = traffic.simulation()->vehicles()[size_t(pick)];
    // The motorbike 24 m ahead of the car, a little towards the middle of the road, facing it.
    Vec2 side(-v.heading.y, v.heading.x);
    Vec2 at = v.position + v.heading * 24.f + side * 1.2f;
    float yaw = glm::degrees(std::atan2(-v.heading.x, -v.heading.y));
    g.bike()->transform().setPositionAndRotation({at.x, scenes::city::kStreetHeight, at.y}, yawDegrees(yaw));
    frames(240);
    ASSERT_LT(v.speed, 0.01f) << "the car stopped for the motorbike";

    ui::Pixels shot = saved(window->capture(), "street-traffic");
    ASSERT_EQ(shot.width, 1280);
    // Where the car is on screen: its bonnet-high centre projected, a box about its size there.
    GameObject* car = traffic.vehicles()[size_t(pick)];
    Vec3 c = car->transform().position() + Vec3(0, 0.8f, 0);
    Vec3 s = Camera::main()->worldToScreenPoint(c);
    ASSERT_GT(s.z, 0) << "the car is in front of the camera";
    float metres = glm::length(c - Camera::main()->transform().position());
    int half = int(0.8f * float(shot.height) / metres);  // about 0.8 m either side at that distance
    Box carBox{int(s.x) - half, shot.height - int(s.y) - half / 2, 2 * half, half};
    EXPECT_GE(share(shot, carBox, paintBlue), 25) << "blue paint where the car is (" << carBox.x << ", "
                                                  << carBox.y << ", " << carBox.w << " x " << carBox.h << ")";
    // The street under the motorbike, below the HUD's middle.
    EXPECT_GE(share(shot, {540, 560, 200, 60}, asphalt), 60) << "asphalt under the motorbike";
    window->detach();
}

}  // namespace
