// The on-screen driving buttons of the gameplay HUD, held the way a thumb holds them (a pointer held down
// over them), on the real gameplay scene with its physics: each drives the bike its own way, letting go or
// sliding off stops it, and hidden controls (a cut-scene) write no input.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/LevelSelection.h"
#include "platform/Input.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/FrontEndHarness.h"

using namespace platform;

namespace {

class TouchDriveButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelSelection::SelectedLevel = 1;
        Input::setTouchScreen(true);  // a phone: the buttons are there from the start
        g.start(scenes::kGameplay);
        g.click("DestOk");
        bike = MotorbikeController::current();
        ASSERT_NE(bike, nullptr);
        ASSERT_TRUE(g.active("Controlls"));
    }
    void TearDown() override {
        Input::movePointer({-1, -1}, false);
        Input::setHeldPointers({});
    }
    Vec2 centreOf(const std::string& name) {
        GameObject* o = g.object(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<ui::RectTransform>()->rect().center() : Vec2(-1, -1);
    }
    void hold(const std::string& name) { Input::movePointer(centreOf(name), true); }
    void release() { Input::movePointer(Input::pointerPosition(), false); }
    float yaw() { return bike->transform().eulerAngles().y; }
    // Rides straight up to speed on the keyboard, then lets go of the keys.
    void rideUpToSpeed() {
        Input::setKey(Key::Up, true);
        g.engine.runFor(2.0);
        Input::setKey(Key::Up, false);
        ASSERT_GT(bike->forwardSpeed(), 5.f);
    }
    static float turned(float from, float to) { return std::remainder(to - from, 360.f); }

    frontendtest::TempDir dir;
    frontendtest::Game g{dir.path};
    MotorbikeController* bike = nullptr;
};

TEST_F(TouchDriveButtonsTest, AccelerateSpeedsUpUntilLetGo) {
    hold("Accelerate");
    g.engine.runFor(1.5);
    EXPECT_TRUE(bike->touch.accelerate);
    EXPECT_FLOAT_EQ(bike->forwardInput, 1.f);
    EXPECT_GT(bike->forwardSpeed(), 4.f);
    EXPECT_TRUE(g.object("Accelerate")->getComponent<ui::Button>()->pressedVisual);

    release();
    g.engine.runFrames(2);
    EXPECT_FALSE(bike->touch.accelerate);
    EXPECT_FLOAT_EQ(bike->forwardInput, 0.f);
    float coasting = bike->forwardSpeed();
    g.engine.runFor(1.0);
    EXPECT_LE(bike->forwardSpeed(), coasting + 0.01f);
}

TEST_F(TouchDriveButtonsTest, BrakeSlowsTheRollingBike) {
    rideUpToSpeed();
    float before = bike->forwardSpeed();
    hold("Brake");
    g.engine.runFor(0.4);
    EXPECT_TRUE(bike->touch.brake);
    EXPECT_FLOAT_EQ(bike->reverseInput, 1.f);
    EXPECT_LT(bike->forwardSpeed(), before - 3.f);
    release();
    g.engine.runFrames(2);
    EXPECT_FALSE(bike->touch.brake);
    EXPECT_FLOAT_EQ(bike->reverseInput, 0.f);
}

// Each steering button turns the bike the way the matching arrow key does.
TEST_F(TouchDriveButtonsTest, SteeringButtonsTurnLikeTheArrowKeys) {
    rideUpToSpeed();
    float start = yaw();
    Input::setKey(Key::Left, true);
    g.engine.runFor(0.3);
    Input::setKey(Key::Left, false);
    float keyLeft = turned(start, yaw());
    ASSERT_GT(std::abs(keyLeft), 3.f);

    for (auto [name, sign] : {std::pair{"SteerLeft", 1.f}, std::pair{"SteerRight", -1.f}}) {
        SCOPED_TRACE(name);
        Input::setKey(Key::Up, true);  // keep rolling while the other thumb steers
        g.engine.runFor(0.3);
        float from = yaw();
        hold(name);
        g.engine.runFor(0.3);
        EXPECT_EQ(bike->touch.left, sign > 0);
        EXPECT_EQ(bike->touch.right, sign < 0);
        float t = turned(from, yaw());
        EXPECT_GT(std::abs(t), 3.f);
        EXPECT_GT(t * keyLeft * sign, 0) << "turned " << t << " where the Left key turned " << keyLeft;
        release();
        g.engine.runFrames(2);
        EXPECT_FALSE(bike->touch.left || bike->touch.right);
        EXPECT_FLOAT_EQ(bike->steerInput, 0.f);
        Input::setKey(Key::Up, false);
    }
}

TEST_F(TouchDriveButtonsTest, SlidingOffLetsGoAndSlidingOntoTakesHold) {
    hold("Accelerate");
    g.engine.runFrames(2);
    ASSERT_TRUE(bike->touch.accelerate);
    // Still held, but over the road between the two thumb groups.
    Input::movePointer(ui::Canvas::size() * Vec2(0.5f, 0.6f), true);
    g.engine.runFrames(2);
    EXPECT_FALSE(bike->touch.accelerate);
    EXPECT_FALSE(g.object("Accelerate")->getComponent<ui::Button>()->pressedVisual);
    hold("Brake");
    g.engine.runFrames(2);
    EXPECT_TRUE(bike->touch.brake);
    EXPECT_FALSE(bike->touch.accelerate);
}

TEST_F(TouchDriveButtonsTest, TwoThumbsSteerAndAccelerateTogether) {
    Input::movePointer(centreOf("Accelerate"), true);
    Input::setHeldPointers({centreOf("SteerLeft")});
    g.engine.runFor(0.5);
    EXPECT_TRUE(bike->touch.accelerate);
    EXPECT_TRUE(bike->touch.left);
    EXPECT_FALSE(bike->touch.right || bike->touch.brake);
}

TEST_F(TouchDriveButtonsTest, HiddenControllsWriteNoInput) {
    hold("Accelerate");
    g.engine.runFor(1.0);
    ASSERT_TRUE(bike->touch.accelerate);
    // A cut-scene hides the riding controls while the thumb stays on the throttle.
    g.object("Controlls")->setActive(false);
    EXPECT_FALSE(bike->touch.accelerate);
    g.engine.runFrames(2);
    float speed = bike->forwardSpeed();
    g.engine.runFor(1.0);
    EXPECT_FALSE(bike->touch.accelerate || bike->touch.brake || bike->touch.left || bike->touch.right);
    EXPECT_FLOAT_EQ(bike->forwardInput, 0.f);
    EXPECT_LE(bike->forwardSpeed(), speed + 0.01f);
    EXPECT_FALSE(g.object("Accelerate")->getComponent<ui::Button>()->held());
}

// The thumb buttons stay on screen, clear of each other, the minimap, the pause button and the countdown, on
// narrow and wide windows.
// The buttons are for thumbs: there on a touch screen and after a touch, gone once keys or a gamepad drive,
// with the keyboard hint in their place.
TEST_F(TouchDriveButtonsTest, ButtonsShowForTouchAndGiveWayToKeysAndGamepads) {
    const std::vector<std::string> buttons = {"SteerLeft", "SteerRight", "Brake", "Accelerate"};
    auto expectButtons = [&](bool shown) {
        g.engine.runFrames(1);
        for (auto& n : buttons) EXPECT_EQ(g.active(n), shown) << n;
        EXPECT_EQ(g.active("DriveHint"), !shown);
    };
    struct Case {
        const char* what;
        bool touchScreen;
        InputDevice last;
        bool shown;
    };
    for (const Case& c : {Case{"phone, untouched", true, InputDevice::None, true},
                          Case{"desktop, untouched", false, InputDevice::None, false},
                          Case{"desktop, after a touch", false, InputDevice::Touch, true},
                          Case{"desktop, then keys", false, InputDevice::Keyboard, false},
                          Case{"phone with a keyboard, keys", true, InputDevice::Keyboard, false},
                          Case{"gamepad", false, InputDevice::Gamepad, false},
                          Case{"touch again", false, InputDevice::Touch, true}}) {
        SCOPED_TRACE(c.what);
        Input::setTouchScreen(c.touchScreen);
        Input::setLastDevice(c.last);
        expectButtons(c.shown);
    }
    // Hidden buttons cannot be held: a pointer where the throttle was drives nothing.
    Vec2 throttle = centreOf("Accelerate");
    Input::setLastDevice(InputDevice::Keyboard);
    g.engine.runFrames(1);
    Input::movePointer(throttle, true);
    g.engine.runFor(0.5);
    EXPECT_FALSE(bike->touch.accelerate);
    EXPECT_FLOAT_EQ(bike->forwardInput, 0.f);
}

TEST_F(TouchDriveButtonsTest, ButtonsStayClearOfTheMinimapAndPause) {
    const std::vector<std::string> names = {"SteerLeft", "SteerRight", "Brake",   "Accelerate",
                                            "MiniMap",   "Pause",      "TimerBox"};
    for (auto [w, h] : {std::pair{1920, 1080}, {1440, 1080}, {2400, 1080}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ui::Canvas::setScreenSize(w, h);
        Vec2 canvas = ui::Canvas::size();
        std::vector<ui::Rect> rects;
        for (auto& n : names) rects.push_back(g.object(n)->getComponent<ui::RectTransform>()->rect());
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_GE(rects[i].min.x, 0) << names[i];
            EXPECT_LE(rects[i].max().x, canvas.x) << names[i];
            EXPECT_LE(rects[i].max().y, canvas.y) << names[i];
            for (size_t j = i + 1; j < names.size(); ++j) {
                const ui::Rect &a = rects[i], &b = rects[j];
                bool overlap =
                    a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
                EXPECT_FALSE(overlap) << names[i] << " and " << names[j];
            }
        }
        // Thumbs: steering at the left edge, brake and throttle at the right, all near the bottom.
        EXPECT_LT(rects[0].min.x, canvas.x / 3);
        EXPECT_GT(rects[3].max().x, canvas.x * 2 / 3);
        EXPECT_LT(rects[1].max().x, rects[2].min.x);
        for (int i = 0; i < 4; ++i) EXPECT_GT(rects[i].min.y, canvas.y * 0.6f) << names[i];
    }
    ui::Canvas::setScreenSize(1920, 1080);
}

}  // namespace
