// Screenshots of the guides through a real window (SDL_VIDEODRIVER=offscreen under ctest): the waypoint arrow
// over the motorbike with the target ahead, to the left and behind, read back for the way the arrow points on
// screen; the minimap with a far target, its route drawn along the streets and the edge chevron.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/Camera.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/gameplay/GuideModels.h"
#include "scenes/gameplay/WayPointArrowModel.h"
#include "support/GameplayHarness.h"
#include "support/PixelCheck.h"
#include "support/SilentWindow.h"

namespace {

using namespace platform;
using pixelcheck::Box;

Vec3 rgb255(Color c) {
    return {c.r * 255, c.g * 255, c.b * 255};
}

ui::Pixels saved(const ui::Pixels& px, const std::string& name) {
    std::error_code ec;
    std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(sdl::Png::save(px, path));
    auto back = sdl::Png::load(path);
    EXPECT_TRUE(back.has_value()) << path;
    return back ? *back : ui::Pixels{};
}

// The centre of the pixels within `tolerance` of a colour in a box, and how many there are.
struct Blob {
    Vec2 centre{0};
    int pixels = 0;
};
Blob blob(const ui::Pixels& p, Box b, Vec3 color, float tolerance) {
    Blob out;
    Vec2 sum(0);
    for (int y = std::max(0, b.y); y < std::min(p.height, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(p.width, b.x + b.w); ++x)
            if (pixelcheck::near(pixelcheck::at(p, x, y), color, tolerance)) {
                sum += Vec2(x, y);
                ++out.pixels;
            }
    if (out.pixels) out.centre = sum / float(out.pixels);
    return out;
}

// Degrees between two picture directions.
float angleBetween(Vec2 a, Vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
}

class GuideScreenshot : public ::testing::Test {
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
    void ride(missiontest::Gameplay& g) {
        window->attach(g.engine);
        g.start();
        g.dismissBriefing();
        frames(30);
    }
    // Turns the standing bike to `yaw` and lets the chase camera settle behind it.
    void face(missiontest::Gameplay& g, Vec3 at, float yaw) {
        g.bike()->transform().setPositionAndRotation(at, yawDegrees(yaw));
        frames(100);
    }
    std::unique_ptr<sdl::Window> window;
};

// Bearing (yaw, degrees) from a to b in the ground plane.
float bearing(Vec3 a, Vec3 b) {
    return glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
}

TEST_F(GuideScreenshot, ArrowPointsAtTheTargetAheadLeftAndBehind) {
    missiontest::Gameplay g(1);
    ride(g);
    GameObject* target = g.activeTarget(1);
    ASSERT_NE(target, nullptr);
    const Vec3 start = g.bike()->transform().position();
    const float toTarget = bearing(start, target->transform().position());
    struct Case {
        const char* name;
        float turn;     // bike yaw relative to the target's bearing
        Vec2 onScreen;  // the way the arrow must point in the picture (y down)
    };
    for (const Case& c :
         {Case{"ahead", 0, {0, -1}}, Case{"left", 90, {-1, 0}}, Case{"behind", 180, {0, 1}}}) {
        SCOPED_TRACE(c.name);
        face(g, start, toTarget + c.turn);
        ui::Pixels px = saved(window->capture(), std::string("arrow-") + c.name);
        ASSERT_EQ(px.width, 1280);

        // Around the arrow's place on screen: its yellow head and orange shaft.
        Camera* cam = Camera::main();
        Vec3 at = cam->worldToScreenPoint(g.object("ArrowModel")->transform().position());
        float s = float(px.width) / ui::Canvas::screenSize().x;
        Vec2 centre{at.x * s, px.height - at.y * s};
        Box around{int(centre.x) - 220, int(centre.y) - 200, 440, 400};
        Blob head = blob(px, around, rgb255(scenes::gameplay::kArrowHead), 30);
        Blob shaft = blob(px, around, rgb255(scenes::gameplay::kArrowShaft), 30);
        // Chunky: both parts are big patches on a 1280x720 picture, not a dash.
        EXPECT_GT(head.pixels, 2000);
        EXPECT_GT(shaft.pixels, 600);
        Vec2 points = head.centre - shaft.centre;
        EXPECT_GT(glm::length(points), 15.f);
        EXPECT_LT(angleBetween(points, c.onScreen), 20.f)
            << "arrow points (" << points.x << ", " << points.y << ") on screen";

        // The distance beside it, in metres, in white.
        GameObject* box = g.object("ArrowDistance");
        ASSERT_TRUE(box->activeInHierarchy());
        Vec3 d = target->transform().position() - g.bike()->transform().position();
        EXPECT_EQ(g.object("ArrowDistanceText")->getComponent<ui::Label>()->text,
                  scenes::gameplay::WayPointArrowModel::metres(std::hypot(d.x, d.z)));
        ui::Rect r = box->getComponent<ui::RectTransform>()->rect();
        float k = ui::Canvas::scale() * s;
        Box label{int(r.min.x * k), int(r.min.y * k), int(r.size.x * k), int(r.size.y * k)};
        EXPECT_GT(pixelcheck::count(px, label, {255, 255, 255}, 40), 150);
        EXPECT_LT(blob(px, label, rgb255(scenes::gameplay::kArrowHead), 30).pixels, 50) << "not on the arrow";
    }
}

}  // namespace
