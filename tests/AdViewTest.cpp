// How the simulated ads look in the window: the banner strip at the top, the interstitial over everything
// with its close button, the rewarded video's progress bar filling with the time watched.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/sdl/AdView.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/PixelCheck.h"
#include "support/SilentWindow.h"

namespace {

using namespace platform;
using pixelcheck::Box;
using pixelcheck::count;

struct FixedAd : AdNetwork {
    AdDisplay shown;
    AdDisplay display() const override { return shown; }
};

class AdViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = testsupport::silentWindow();
        if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
        auto a = std::make_unique<FixedAd>();
        ad = a.get();
        engine.services().ads = std::move(a);
        // A green game screen under the ads.
        engine.setBuildList({[](Scene& s) {
            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<ui::Canvas>();
            canvas->addComponent<ui::RectTransform>()->fill();
            GameObject* p = s.createObject("Screen", canvas);
            p->addComponent<ui::RectTransform>()->fill();
            p->addComponent<ui::Image>()->color = Color::rgb(0, 1, 0);
        }});
        engine.loadFirstScene(0);
        window->attach(engine);
    }
    void TearDown() override {
        if (window) window->detach();
    }
    ui::Pixels shot() {
        window->step(1.0 / 60);
        return window->capture();
    }
    Box pixels(const ui::Rect& r) {
        float s = ui::Canvas::scale();
        return {int(r.min.x * s) + 3, int(r.min.y * s) + 3, int(r.size.x * s) - 6, int(r.size.y * s) - 6};
    }

    Engine engine;
    std::unique_ptr<sdl::Window> window;
    FixedAd* ad = nullptr;
};

TEST_F(AdViewTest, BannerSitsAtTheTopOverTheGame) {
    ad->shown.bannerVisible = true;
    ui::Pixels px = shot();
    Box banner = pixels(sdl::AdView::bannerRect(ad->shown));
    EXPECT_LT(banner.y, 10);
    EXPECT_EQ(count(px, banner, {0, 255, 0}, 10), 0);
    EXPECT_GT(count(px, banner, {250, 250, 245}, 10), banner.w * banner.h / 3);
    // The rest of the screen is the game.
    EXPECT_GT(count(px, {0, banner.y + banner.h + 10, 1280, 400}, {0, 255, 0}, 10), 1280 * 400 * 9 / 10);
}

TEST_F(AdViewTest, FullScreenAdsCoverTheGameAndOfferTheirCloseButton) {
    ad->shown.fullScreen = AdDisplay::FullScreen::Interstitial;
    ui::Pixels px = shot();
    EXPECT_EQ(count(px, {0, 0, 1280, 720}, {0, 255, 0}, 10), 0);
    Box close = pixels(sdl::AdView::closeRect());
    EXPECT_EQ(count(px, close, {255, 255, 255}, 10), 0) << "no close button until the network offers it";
    ad->shown.closable = true;
    px = shot();
    EXPECT_GT(count(px, close, {255, 255, 255}, 10), 100);
}

TEST_F(AdViewTest, RewardedVideoBarFillsWithTheTimeWatched) {
    ad->shown.fullScreen = AdDisplay::FullScreen::Rewarded;
    ad->shown.videoSeconds = 5;
    int previous = -1;
    for (double watched : {1.0, 2.5, 4.0}) {
        ad->shown.watchedSeconds = watched;
        int gold = count(shot(), {0, 0, 1280, 720}, {255, 204, 51}, 12);
        EXPECT_GT(gold, previous) << watched;
        previous = gold;
    }
}

}  // namespace
