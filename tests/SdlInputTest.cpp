// The window's input: real SDL events pushed into the queue of an offscreen window and read by its frame, as
// the keyboard, mouse, touch screen and window manager would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SilentWindow.h"

namespace {

using namespace platform;

// A component that remembers what the input looked like in its update.
struct Probe : Component {
    bool back = false, upHeld = false;
    Vec2 pointer{-1, -1};
    void update() override {
        back = back || Input::backPressed();
        upHeld = Input::getKey(Key::Up);
        pointer = Input::pointerPosition();
    }
};

// An ad network whose full-screen ad is up, with its close button.
struct ShowingAd : AdNetwork {
    int closes = 0;
    AdDisplay display() const override {
        AdDisplay d;
        d.fullScreen = AdDisplay::FullScreen::Interstitial;
        d.closable = true;
        return d;
    }
    void pressClose() override { ++closes; }
};

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = testsupport::silentWindow();
        if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
        Time::setTimeScale(1);
    }
    void TearDown() override {
        if (window) window->detach();
    }
    // Scene `index` of a three-scene build list: a probe, and a button "Pause" over the top-left quarter.
    void start(int index) {
        auto build = [this](Scene& s) {
            probe = s.createObject("Probe")->addComponent<Probe>();
            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<ui::Canvas>();
            canvas->addComponent<ui::RectTransform>()->fill();
            GameObject* b = s.createObject("Pause", canvas);
            b->addComponent<ui::RectTransform>()->place({0, 0}, {0, 0}, {960, 540});
            b->addComponent<ui::Image>();
            button = b->addComponent<ui::Button>();
            button->addListener([this] {
                ++presses;
                Time::setTimeScale(0);
            });
            GameObject* gas = s.createObject("Accelerate", canvas);
            gas->addComponent<ui::RectTransform>()->place({1, 1}, {0, 0}, {300, 300});
            gas->addComponent<ui::Image>();
            gas->addComponent<ui::Button>();
            s.createObject("MotorBike")->addComponent<MotorbikeController>();
        };
        engine.setBuildList({build, build, build});
        window->attach(engine);
        engine.loadFirstScene(index);
        window->step(1.0 / 60);
    }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }

    Engine engine;
    std::unique_ptr<sdl::Window> window;
    Probe* probe = nullptr;
    ui::Button* button = nullptr;
    int presses = 0;
};

TEST_F(SdlInputTest, KeysReachInputAndEscapeIsTheBackKey) {
    start(0);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_UP);
    window->step(1.0 / 60);
    EXPECT_TRUE(probe->back);
    EXPECT_TRUE(probe->upHeld);
    key(SDL_KEYUP, SDLK_UP);
    window->step(1.0 / 60);
    EXPECT_FALSE(probe->upHeld);
}

TEST_F(SdlInputTest, MouseClicksPressButtonsInCanvasUnits) {
    start(0);
    // A 1280x720 window: one pixel is 1.5 reference units.
    mouse(SDL_MOUSEBUTTONDOWN, 200, 100);
    window->step(1.0 / 60);
    EXPECT_EQ(presses, 1);
    EXPECT_NEAR(probe->pointer.x, 300, 0.01);
    EXPECT_NEAR(probe->pointer.y, 150, 0.01);
    EXPECT_TRUE(button->pressedVisual);
    mouse(SDL_MOUSEBUTTONUP, 200, 100);
    // Outside the button: no press.
    mouse(SDL_MOUSEBUTTONDOWN, 1000, 600);
    window->step(1.0 / 60);
    EXPECT_EQ(presses, 1);
}

TEST_F(SdlInputTest, HeldPointersHoldTheButtonsUnderThem) {
    start(2);
    auto* gas = engine.find("Accelerate")->getComponent<ui::Button>();
    mouse(SDL_MOUSEBUTTONDOWN, 1200, 650);
    SDL_Event thumb{};
    thumb.type = SDL_FINGERDOWN;
    thumb.tfinger.x = 0.1f;
    thumb.tfinger.y = 0.1f;
    thumb.tfinger.fingerId = 7;
    push(thumb);
    window->step(1.0 / 60);
    // The mouse on the throttle, a thumb on the pause button: both held at once.
    EXPECT_TRUE(gas->held());
    EXPECT_TRUE(button->held());
    EXPECT_TRUE(gas->pressedVisual);
    mouse(SDL_MOUSEBUTTONUP, 1200, 650);
    window->step(1.0 / 60);
    EXPECT_FALSE(gas->held());
    EXPECT_FALSE(gas->pressedVisual) << "let go, it looks plain again";
    EXPECT_TRUE(button->held());
}

TEST_F(SdlInputTest, TouchPressesLikeTheMouse) {
    start(0);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = 0.1f;
    e.tfinger.y = 0.1f;
    e.tfinger.fingerId = 1;
    push(e);
    window->step(1.0 / 60);
    EXPECT_EQ(presses, 1);
}

TEST_F(SdlInputTest, LosingFocusPausesAMissionOnly) {
    for (int scene : {0, 2}) {
        SCOPED_TRACE(scene);
        presses = 0;
        Time::setTimeScale(1);
        start(scene);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
        window->step(1.0 / 60);
        EXPECT_EQ(presses, scene == 2 ? 1 : 0);
        EXPECT_EQ(Time::timeScale(), scene == 2 ? 0.f : 1.f);
        // Already paused: a second loss of focus does not press again.
        push(e);
        window->step(1.0 / 60);
        EXPECT_EQ(presses, scene == 2 ? 1 : 0);
    }
}

TEST_F(SdlInputTest, AFullScreenAdTakesEveryPress) {
    start(0);
    auto ads = std::make_unique<ShowingAd>();
    ShowingAd* ad = ads.get();
    engine.services().ads = std::move(ads);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 100);
    window->step(1.0 / 60);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(ad->closes, 0);
    // Its close button sits in the top-right corner.
    mouse(SDL_MOUSEBUTTONUP, 200, 100);
    mouse(SDL_MOUSEBUTTONDOWN, 1240, 55);
    window->step(1.0 / 60);
    EXPECT_EQ(ad->closes, 1);
}

}  // namespace
