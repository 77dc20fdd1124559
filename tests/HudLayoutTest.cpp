// The riding HUD shares the screen with the banner ad: on every window size and aspect the countdown, the
// pause button, the minimap and the speedometer lie in the safe area the ad network reports, uncovered by the
// banner and by each other; the coverage check itself sees a banner, a later element and a hidden element.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiCoverage.h"
#include "scenes/gameplay/Speedometer.h"
#include "support/FrontEndHarness.h"

using namespace platform;

namespace {

class HudLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelSelection::SelectedLevel = 1;
        g.start(scenes::kGameplay);
        g.click("DestOk");
    }
    void TearDown() override { ui::Canvas::setScreenSize(1920, 1080); }
    // A banner as the ad manager asks for one, loaded and on screen.
    void showBanner(AdPosition where = AdPosition::Top) {
        banner = g.ads->createBanner("banner-unit", AdSize::SmartBanner, where);
        banner->loadAd({});
        ASSERT_TRUE(g.engine.runUntil([&] { return g.ads->display().bannerVisible; }, 2));
        g.engine.runFrames(1);
    }
    ui::Rect rectOf(const std::string& name) {
        return g.object(name)->getComponent<ui::RectTransform>()->rect();
    }
    ui::Rect bannerRect() {
        Vec2 c = ui::Canvas::size();
        AdArea a = g.ads->bannerArea(c.x, c.y);
        return {{a.x, a.y}, {a.width, a.height}};
    }

    frontendtest::TempDir dir;
    frontendtest::Game g{dir.path};
    std::shared_ptr<BannerView> banner;
};

const char* const kHud[] = {"timeText", "Pause", "MiniMap", "Speedometer"};

TEST_F(HudLayoutTest, HudStaysClearOfTheBannerOnEveryWindowShape) {
    for (AdPosition where : {AdPosition::Top, AdPosition::Bottom}) {
        if (banner) banner->destroy();
        showBanner(where);
        for (auto [w, h] : {std::pair{1920, 1080},
                            {1280, 720},
                            {1440, 1080},
                            {1080, 1080},
                            {2560, 1080},
                            {720, 1280},
                            {1080, 2340}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) +
                         (where == AdPosition::Top ? " banner on top" : " banner below"));
            ui::Canvas::setScreenSize(w, h);
            g.engine.runFrames(1);
            ui::Rect ad = bannerRect();
            ASSERT_GT(ad.size.y, 0);
            for (const char* name : kHud) {
                EXPECT_EQ(ui::coverageProblem(*g.object(name)), "") << name;
                ui::Rect r = rectOf(name);
                EXPECT_TRUE(r.max().y <= ad.min.y || r.min.y >= ad.max().y) << name;
                EXPECT_GE(r.min.x, 0) << name;
                EXPECT_LE(r.max().x, ui::Canvas::size().x) << name;
            }
        }
    }
}

TEST_F(HudLayoutTest, SafeAreaKeepsTheBannersStripWhileItBlinksAndFreesItWhenItGoes) {
    // No banner (a mission started without ads): the countdown sits right at the top.
    EXPECT_LT(rectOf("timeText").min.y, 40);
    showBanner();
    ui::Rect below = rectOf("timeText");
    EXPECT_GE(below.min.y, bannerRect().max().y);
    // A cut-scene hides the banner for a moment: the HUD does not jump up and back.
    banner->hide();
    g.engine.runFrames(2);
    EXPECT_FALSE(g.ads->display().bannerVisible);
    EXPECT_EQ(rectOf("timeText").min.y, below.min.y);
    banner->destroy();
    g.engine.runFrames(1);
    EXPECT_LT(rectOf("timeText").min.y, 40);
}

TEST_F(HudLayoutTest, CoverageSeesTheBannerLaterElementsAndHiddenOnes) {
    showBanner();
    GameObject* hud = g.object("Hud");
    // Laid out as before the safe area (the banner over the countdown): the banner is named.
    hud->getComponent<ui::SafeArea>()->setEnabled(false);
    auto* rt = hud->getComponent<ui::RectTransform>();
    rt->fill();
    EXPECT_EQ(ui::coverageProblem(*g.object("timeText")), "under the banner ad at its centre");
    hud->getComponent<ui::SafeArea>()->setEnabled(true);
    g.engine.runFrames(1);
    EXPECT_EQ(ui::coverageProblem(*g.object("timeText")), "");
    // A panel drawn later covers the HUD; its own children do not.
    g.click("Pause");
    for (const char* name : {"timeText", "MiniMap"})
        EXPECT_EQ(ui::coverageProblem(*g.object(name)).rfind("covered by PauseScreen", 0), 0u) << name;
    g.click("Resume");
    EXPECT_EQ(ui::coverageProblem(*g.object("TimerBox")), "");
    // A cut-scene hides the riding controls.
    g.object("Controlls")->setActive(false);
    EXPECT_EQ(ui::coverageProblem(*g.object("Pause")), "hidden");
}

TEST_F(HudLayoutTest, SpeedometerReadsKmhAndTheHintSaysWhatTheKeysDo) {
    auto* bike = MotorbikeController::current();
    Input::setKey(Key::Up, true);
    g.engine.runFor(2.0);
    Input::setKey(Key::Up, false);
    g.engine.runFrames(1);
    const std::string& shown = g.object("SpeedValue")->getComponent<ui::Label>()->text;
    EXPECT_GT(bike->forwardSpeed(), 5.f);
    EXPECT_NEAR(std::stoi(shown), bike->forwardSpeed() * 3.6f, 1.5f);
    EXPECT_EQ(g.object("SpeedUnit")->getComponent<ui::Label>()->text, "km/h");
    // Reversing reads as a speed, not a negative number.
    EXPECT_EQ(scenes::gameplay::Speedometer::kmh(-5), 18);
    EXPECT_EQ(scenes::gameplay::Speedometer::kmh(0.1f), 0);
    // The desktop hint, in place of the thumb buttons.
    ASSERT_TRUE(g.active("DriveHint"));
    const std::string& hint = g.object("DriveHint")->getComponent<ui::Label>()->text;
    for (const char* part : {"Space: hand brake", "R: back on the road", "P: pause"})
        EXPECT_NE(hint.find(part), std::string::npos) << part;
}

}  // namespace
