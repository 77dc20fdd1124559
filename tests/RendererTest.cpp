// The window's picture: a real SDL window with a GL context (SDL_VIDEODRIVER=offscreen under ctest) drawing
// small scenes built here, checked by the colours found in regions of the read-back picture.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/PixelCheck.h"

namespace {

using namespace platform;
using pixelcheck::average;
using pixelcheck::near;

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdl::WindowOptions o;
        o.audio = false;
        window = std::make_unique<sdl::Window>(o);
        if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
    }
    void start(SceneManager::Builder builder) {
        engine.setBuildList({std::move(builder)});
        engine.loadFirstScene(0);
        window->attach(engine);
    }
    void TearDown() override {
        if (window) window->detach();
    }

    Engine engine;
    std::unique_ptr<sdl::Window> window;
};

GameObject* camera(Scene& s, Vec3 at, Vec3 lookAt) {
    GameObject* c = s.createObject("MainCamera");
    auto* cam = c->addComponent<Camera>();
    cam->clearColor = Color::rgb(0.2f, 0.4f, 0.8f);
    c->transform().setPosition(at);
    c->transform().lookAt(lookAt);
    return c;
}

TEST_F(RendererTest, DrawsLitMeshesInFrontOfTheSkyAtStreetHeight) {
    // The city's streets lie at about 9214.5: the picture must hold up there as well as at the origin.
    for (float height : {0.f, 9214.5f}) {
        start([height](Scene& s) {
            s.lighting.fogStart = 1000;
            s.lighting.fogEnd = 2000;
            camera(s, {0, height + 3, -10}, {0, height + 1, 0});
            GameObject* box = s.createObject("Box");
            box->transform().setPosition({0, height + 1, 0});
            auto* r = box->addComponent<MeshRenderer>();
            r->mesh = Mesh::box({2, 2, 2}, Color::rgb(1, 1, 1));
            r->color = Color::rgb(0.9f, 0.1f, 0.1f);
        });
        window->step(1.0 / 60);
        ui::Pixels px = window->capture();
        ASSERT_EQ(px.width, 1280);
        ASSERT_EQ(px.height, 720);
        // Sky in the top corners, the red box in the middle, lit (not black, not the raw colour at full).
        EXPECT_TRUE(near(average(px, {0, 0, 100, 60}), {51, 102, 204}, 6)) << "height " << height;
        Vec3 mid = average(px, {620, 340, 40, 40});
        EXPECT_GT(mid.x, 90) << "height " << height;
        EXPECT_LT(mid.y, 60);
        EXPECT_LT(mid.z, 60);
    }
}

TEST_F(RendererTest, UiPanelsLabelsAndFadeOverlayDrawOnTop) {
    start([](Scene& s) {
        camera(s, {0, 2, -10}, {0, 1, 0});
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        canvas->addComponent<ui::RectTransform>()->fill();
        GameObject* panel = s.createObject("Panel", canvas);
        panel->addComponent<ui::RectTransform>()->place({0, 0}, {0, 0}, {960, 540});  // top-left quarter
        panel->addComponent<ui::Image>()->color = Color::rgb(0, 1, 0);
        GameObject* text = s.createObject("Text", canvas);
        text->addComponent<ui::RectTransform>()->place({1, 1}, {0, 0}, {960, 540});  // bottom-right quarter
        auto* l = text->addComponent<ui::Label>();
        l->text = "HELLO";
        l->fontSize = 200;
        l->color = Color::rgb(1, 1, 0);
        GameObject* fade = s.createObject("img", canvas);
        fade->addComponent<ui::RectTransform>()->fill();
        fade->addComponent<ui::Image>()->color = Color::rgb(0, 0, 0, 0.5f);
    });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    // The green panel under a half-black overlay.
    EXPECT_TRUE(near(average(px, {100, 100, 200, 200}), {0, 128, 0}, 8));
    // The sky under the overlay.
    EXPECT_TRUE(near(average(px, {1100, 50, 100, 100}), {26, 51, 102}, 8));
    // Text: some pixels in the label's area are yellow (dimmed by the overlay), most are not.
    int yellow = pixelcheck::count(px, {640, 360, 640, 360}, {128, 128, 0}, 30);
    EXPECT_GT(yellow, 2000);
    EXPECT_LT(yellow, 640 * 360 / 2);
}

}  // namespace
