// Screenshots of the real scenes through a real window (SDL_VIDEODRIVER=offscreen under ctest): the main
// menu, the level selection with its locks and with best times, a mission with its HUD, timer and minimap, a
// passenger cut-scene in the middle of its fade, and the complete panel with its stars. Each picture is
// written as a PNG, read back, and checked for the colours expected in the regions where the scene puts its
// panels, buttons, labels, sky and road.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/BestTimes.h"
#include "frontend/LevelBests.h"
#include "frontend/PrefKeys.h"
#include "frontend/ResultPanel.h"
#include "platform/Camera.h"
#include "platform/sdl/MinimapView.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "scenes/FrontEndWidgets.h"
#include "support/GameplayHarness.h"
#include "support/PixelCheck.h"
#include "support/Screenshots.h"
#include "support/SilentWindow.h"

namespace {

using namespace platform;
using pixelcheck::average;
using pixelcheck::Box;
using pixelcheck::count;
using pixelcheck::near;
using testsupport::rgb255;
using testsupport::saved;
namespace pal = scenes::frontend::palette;

// Where an element lies in the picture, shrunk by `inset` pixels on every side (edges are anti-aliased).
Box boxOf(const GameObject* o, int inset = 4) {
    ui::Rect r = o->getComponent<ui::RectTransform>()->rect();
    float s = ui::Canvas::scale();
    return {int(r.min.x * s) + inset, int(r.min.y * s) + inset, int(r.size.x * s) - 2 * inset,
            int(r.size.y * s) - 2 * inset};
}

GameObject* named(const std::string& name) {
    GameObject* found = nullptr;
    for (GameObject* o : engine().allObjects())
        if (o->name == name && (!found || o->activeInHierarchy())) found = o;
    return found;
}

class ScreenshotTest : public testsupport::SilentWindowTest {
protected:
    // Scene `index` of the game's build list live in the window, settled for `settle` frames.
    void show(Engine& e, int index, int settle) {
        e.setBuildList(scenes::buildList());
        window->attach(e);
        e.loadFirstScene(index);
        frames(settle);
    }
    // The mouse moves, as a player reaching for it: the keyboard's focus ring goes.
    void usePointer() {
        Input::movePointer({5, 500}, false);
        frames(1);
        Input::movePointer({6, 500}, false);
        frames(2);
    }
};

TEST_F(ScreenshotTest, MainMenu) {
    Engine e;
    e.services().prefs->setInt(prefkeys::kPrivPolicy, 2);
    show(e, scenes::kMainMenu, 20);
    ui::Pixels px = saved(window->capture(), "main-menu");
    ASSERT_EQ(px.width, 1280);

    // The backdrop around everything, the play button in its own colour, the title's letters in theirs.
    EXPECT_GT(count(px, {0, 0, 1280, 720}, rgb255(pal::kBackdrop), 6), 1280 * 720 / 5);
    GameObject* play = named("Play");
    ASSERT_TRUE(play && play->activeInHierarchy());
    Box button = boxOf(play, 30);
    EXPECT_GT(count(px, button, rgb255(pal::kPrimary), 12), button.w * button.h / 2);
    // The caption: white pixels inside the button.
    EXPECT_GT(count(px, button, {255, 255, 255}, 40), 200);
    Box title = boxOf(named("Title"), 0);
    int letters = count(px, title, rgb255(pal::kTitle), 20);
    EXPECT_GT(letters, 3000);
    EXPECT_LT(letters, title.w * title.h / 2);
    // The settings toggles show their icons: light pixels inside the music button.
    EXPECT_GT(count(px, boxOf(named("MusicBtn")), {255, 255, 255}, 60), 100);
}

// The strip just above an element's top edge, where the focus ring's white border lies (window pixels).
Box aboveEdge(const GameObject* o) {
    ui::Rect r = o->getComponent<ui::RectTransform>()->rect();
    float s = ui::Canvas::scale();
    return {int((r.min.x + r.size.x * 0.3f) * s), int(r.min.y * s) - 5, int(r.size.x * 0.4f * s), 3};
}

TEST_F(ScreenshotTest, FocusRingFramesTheFocusedButtonAndHidesForThePointer) {
    Engine e;
    e.services().prefs->setInt(prefkeys::kPrivPolicy, 2);
    show(e, scenes::kMainMenu, 20);
    auto white = [](const ui::Pixels& px, Box b) { return count(px, b, {255, 255, 255}, 30); };
    GameObject* play = named("Play");
    GameObject* rate = named("Rate");
    Box playEdge = aboveEdge(play), rateEdge = aboveEdge(rate);

    ui::Pixels px = saved(window->capture(), "focus-play");
    EXPECT_GT(white(px, playEdge), playEdge.w * playEdge.h * 8 / 10) << "a white border round PLAY";
    EXPECT_EQ(white(px, rateEdge), 0);

    Input::pressKey(Key::Down);
    frames(2);
    px = saved(window->capture(), "focus-rate");
    EXPECT_EQ(white(px, playEdge), 0);
    EXPECT_GT(white(px, rateEdge), rateEdge.w * rateEdge.h * 8 / 10) << "the border moved down to RATE US";

    usePointer();
    px = saved(window->capture(), "focus-pointer");
    EXPECT_EQ(white(px, rateEdge), 0) << "the pointer in use hides the ring";
}

TEST_F(ScreenshotTest, LargerTextGrowsLabelsAndKeepsThemInsideTheirBoxes) {
    // PLAY's caption and the briefing-like privacy text, at 100 % and at 150 %.
    auto shoot = [&](float textScale, const std::string& name) {
        Engine e;
        e.accessibility().textScale = textScale;
        show(e, scenes::kMainMenu, 20);
        usePointer();  // the focus ring off, so only text is white round PLAY
        struct Shot {
            ui::Pixels px;
            Box play, policyText;
        } shot{saved(window->capture(), name), boxOf(named("PrivAccepted"), 0),
               boxOf(named("PrivPolicyText"), 0)};
        window->detach();
        return shot;
    };
    auto normal = shoot(1.0f, "text-100");
    auto large = shoot(1.5f, "text-150");
    const Vec3 white{255, 255, 255};
    // The caption of ACCEPT: more white pixels, all of them inside the button.
    int n = count(normal.px, normal.play, white, 40), l = count(large.px, large.play, white, 40);
    EXPECT_GT(l, n * 13 / 10) << "the caption grew";
    Box around{large.play.x - 12, large.play.y - 12, large.play.w + 24, large.play.h + 24};
    EXPECT_EQ(count(large.px, around, white, 40), l) << "and stayed inside its button";
    // The policy text: larger, wrapped and shrunk into its box, never spilling below it.
    Vec3 text = rgb255(pal::kText);
    EXPECT_GT(count(large.px, large.policyText, text, 40), count(normal.px, normal.policyText, text, 40));
    Box below{large.policyText.x, large.policyText.y + large.policyText.h, large.policyText.w, 20};
    EXPECT_LT(count(large.px, below, text, 40), 10);
}

TEST_F(ScreenshotTest, LevelSelectionShowsLocks) {
    Engine e;
    e.services().prefs->setInt(prefkeys::kOpenLevels, 2);
    e.setBuildList(scenes::buildList());
    window->attach(e);
    e.loadFirstScene(scenes::kLevelSelection);
    frames(10);
    ui::Pixels px = saved(window->capture(), "level-selection");

    // Open levels: the tile's colour with its number; locked ones: a dark veil and a white padlock.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        Box tile = boxOf(named("Level" + std::to_string(level)), 20);
        Color c = named("Level" + std::to_string(level))->getComponent<ui::Image>()->color;
        EXPECT_GT(count(px, tile, rgb255(c), 10), tile.w * tile.h / 2);
        EXPECT_FALSE(named("Level" + std::to_string(level) + "Lock")->activeInHierarchy());
    }
    for (int level : {3, 9, 15}) {
        SCOPED_TRACE(level);
        GameObject* tile = named("Level" + std::to_string(level));
        Color c = tile->getComponent<ui::Image>()->color;
        Box b = boxOf(tile, 20);
        EXPECT_LT(count(px, b, rgb255(c), 10), b.w * b.h / 20);
        Vec3 avg = average(px, b);
        EXPECT_LT(avg.x + avg.y + avg.z, (c.r + c.g + c.b) * 255 * 0.6f);
        Box lock = boxOf(named("Level" + std::to_string(level) + "Padlock"), 0);
        EXPECT_GT(count(px, lock, {255, 255, 255}, 25), lock.w * lock.h / 5);
    }
    // No ghost of a locked tile's number through its veil: around the padlock the tile is one flat colour
    // (two-digit numbers reach out beyond the padlock).
    for (int level : {10, 12, 15}) {
        SCOPED_TRACE(level);
        const std::string name = "Level" + std::to_string(level);
        Box tile = boxOf(named(name), 24), lock = boxOf(named(name + "Padlock"), -8);
        Vec3 veil = rgb255(named(name + "Lock")->getComponent<ui::Image>()->color);
        int off = 0;
        for (int y = tile.y; y < tile.y + tile.h; ++y)
            for (int x = tile.x; x < tile.x + tile.w; ++x)
                if ((x < lock.x || x >= lock.x + lock.w || y < lock.y || y >= lock.y + lock.h) &&
                    !near(pixelcheck::at(px, x, y), veil, 4))
                    ++off;
        EXPECT_EQ(off, 0);
    }

    // The offer's caption keeps a margin inside its button.
    named("WatchAd")->setActive(true);
    usePointer();  // no focus ring round the button
    ui::Pixels offer = saved(window->capture(), "level-selection-offer");
    Box watch = boxOf(named("Watch"), 0), inside = boxOf(named("Watch"), 10);  // inside the focus ring
    int left = watch.x + watch.w, right = watch.x;
    for (int y = inside.y; y < inside.y + inside.h; ++y)
        for (int x = inside.x; x < inside.x + inside.w; ++x)
            if (near(pixelcheck::at(offer, x, y), {255, 255, 255}, 60)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right) << "no caption";
    EXPECT_GT(left - watch.x, watch.w / 10);
    EXPECT_GT(watch.x + watch.w - right, watch.w / 10);
}

// Best times on the tiles of finished levels: the time in white along the bottom and three stars along the
// top, gold as many as earned; an open level without a best shows neither.
TEST_F(ScreenshotTest, LevelSelectionShowsBestTimesAndStars) {
    Engine e;
    auto& prefs = *e.services().prefs;
    prefs.setInt(prefkeys::kOpenLevels, 4);
    const int stars[] = {3, 2, 1};
    for (int level = 1; level <= 3; ++level) {
        prefs.setInt(BestTimes::timeKey(level), 30000 + 4321 * level);
        prefs.setInt(BestTimes::starsKey(level), stars[level - 1]);
    }
    show(e, scenes::kLevelSelection, 10);
    usePointer();
    ui::Pixels px = saved(window->capture(), "level-selection-bests");

    auto* bests = named("LevelSelection")->getComponent<LevelBests>();
    const Vec3 gold = rgb255(bests->earned);
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        const std::string name = "Level" + std::to_string(level);
        const Vec3 tile = rgb255(named(name)->getComponent<ui::Image>()->color);
        const bool hasBest = level <= 3;
        for (int i = 1; i <= 3; ++i) {
            Box star = boxOf(named(name + "Star" + std::to_string(i)), 6);
            const int area = star.w * star.h;
            const bool earned = hasBest && i <= stars[level - 1];
            EXPECT_EQ(count(px, star, gold, 16) > area / 5, earned) << "star " << i;
            if (!hasBest) {
                EXPECT_GT(count(px, star, tile, 8), area * 9 / 10) << "star " << i;
            }
        }
        Box time = boxOf(named(name + "Best"), 2);
        const int white = count(px, time, {255, 255, 255}, 40);
        EXPECT_EQ(white > 150, hasBest) << white;
    }
    EXPECT_EQ(named("Level2Best")->getComponent<ui::Label>()->text, "0:38.6");
}

class MissionScreenshot : public ScreenshotTest {
protected:
    // Mission 1 in the gameplay scene, briefing dismissed, the chase camera settled behind the bike.
    void ride(missiontest::Gameplay& g) {
        window->attach(g.engine);
        g.start();
        g.dismissBriefing();
        frames(150);
    }
};

// Pixels of a clear sky's blue: bright, and bluer than red by a margin.
int skyBlue(const ui::Pixels& px, Box b) {
    int n = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            Vec3 c = pixelcheck::at(px, x, y);
            n += c.z > 170 && c.z > c.x + 25;
        }
    return n;
}

TEST_F(MissionScreenshot, TheStreetIsTexturedUnderAGradedSky) {
    missiontest::Gameplay g(1);
    ride(g);
    ui::Pixels px = saved(window->capture(), "mission-look");
    // The sky between the towers ahead: deeper blue overhead than at the haze low down, which is the fog's
    // own colour.
    const Box band{610, 72, 60, 120};
    int top = -1, bottom = -1;
    for (int y = band.y; y < band.y + band.h; ++y)
        if (skyBlue(px, {band.x, y, band.w, 1}) >= band.w * 9 / 10) (top < 0 ? top : bottom) = y, bottom = y;
    ASSERT_GE(top, 0) << "no clear sky in the band";
    ASSERT_GT(bottom - top, 70);
    Vec3 high = average(px, {band.x, top, band.w, 8}), low = average(px, {band.x, bottom - 8, band.w, 8});
    EXPECT_LT(high.x, low.x - 12) << "deeper overhead";
    const Color fog = engine().activeScene()->lighting.fogColor;
    EXPECT_GT(low.x, fog.r * 255 * 0.75f) << "paler towards the fog's colour at the horizon";
    // Lane markings: white paint on the dark asphalt ahead and to the right.
    int paint = 0;
    for (int y = 300; y < 630; ++y)
        for (int x = 700; x < 1280; ++x) {
            Vec3 c = pixelcheck::at(px, x, y);
            paint += c.x > 150 && std::abs(c.x - c.y) < 15 && std::abs(c.y - c.z) < 20;
        }
    EXPECT_GT(paint, 400);
    EXPECT_GT(count(px, {700, 300, 580, 330}, {40, 40, 42}, 22), 580 * 330 / 3);
    // The brick terrace on the right: brick red walls with windows of sky-lit glass in them, not one flat
    // colour.
    const Box terrace{920, 110, 340, 140};
    int brick = 0, glass = 0;
    for (int y = terrace.y; y < terrace.y + terrace.h; ++y)
        for (int x = terrace.x; x < terrace.x + terrace.w; ++x) {
            Vec3 c = pixelcheck::at(px, x, y);
            brick += c.x > c.y + 45 && c.x > c.z + 45;
            glass += c.z > c.x + 20 && c.z > 90;
        }
    EXPECT_GT(brick, terrace.w * terrace.h / 6);
    EXPECT_GT(glass, terrace.w * terrace.h / 20);
}

TEST_F(MissionScreenshot, HudTimerAndMinimapOverTheCity) {
    missiontest::Gameplay g(1);
    ride(g);
    ui::Pixels px = saved(window->capture(), "mission");

    // Sky above the street, asphalt below the horizon in front of the bike.
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_GT(skyBlue(px, {0, 0, 1280, 200}), 3000);
    Vec3 road = average(px, {560, 600, 40, 40});
    EXPECT_LT(road.x, 70);
    EXPECT_LT(road.z, 80);
    EXPECT_GT(road.x + road.y + road.z, 15);

    // The countdown: white digits on its panel, reading just under three minutes.
    GameObject* timer = nullptr;
    for (GameObject* o : engine().allObjects())
        if (auto* l = o->getComponent<ui::Label>();
            l && o->activeInHierarchy() && l->text.find(':') != std::string::npos)
            timer = o;
    ASSERT_NE(timer, nullptr) << "no timer label";
    EXPECT_EQ(timer->getComponent<ui::Label>()->text.substr(0, 3), "02:");
    EXPECT_GT(count(px, boxOf(timer, 0), {255, 255, 255}, 40), 300);

    // The minimap: its dark ground, grey streets and the crimson arrowhead of the bike in the middle.
    GameObject* map = named("MiniMap");
    ASSERT_TRUE(map && map->activeInHierarchy());
    Box m = boxOf(map, 6);
    EXPECT_GT(count(px, m, {41, 51, 43}, 14), m.w * m.h / 4);
    EXPECT_GT(count(px, m, {158, 163, 168}, 20), 400);
    Box centre{m.x + m.w / 2 - 15, m.y + m.h / 2 - 15, 30, 30};
    EXPECT_GT(count(px, centre, rgb255(sdl::MinimapView::palette(false).bike), 30), 40);
}

TEST_F(MissionScreenshot, CutSceneMidFade) {
    missiontest::Gameplay g(1);
    ride(g);
    // The pick-up, then the drop-off: its cut-scene camera stands at the passenger's home.
    g.reachActive(1);
    frames(6 * 60);
    g.reachActive(1);
    // Half way through the one-second fade from black.
    frames(30);
    ui::Pixels px = saved(window->capture(), "cut-scene-fade");

    ui::Image& overlay = g.overlay();
    ASSERT_TRUE(overlay.gameObject().activeInHierarchy());
    float alpha = overlay.color.a;
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 0.8f);
    EXPECT_TRUE(g.active("CutSceneCamera"));
    EXPECT_FALSE(g.active("MiniMap"));

    // The same frame without the overlay: the cut-scene view of the street, which the fade darkens evenly.
    overlay.gameObject().setActive(false);
    ui::Pixels plain = window->capture();
    overlay.gameObject().setActive(true);
    Vec3 sky = rgb255(Camera::main()->clearColor);
    EXPECT_LT(count(plain, {0, 0, 1280, 720}, sky, 10), 1280 * 720 * 3 / 4) << "the view shows the city";
    for (Box b :
         {Box{0, 0, 640, 360}, Box{640, 0, 640, 360}, Box{0, 360, 640, 360}, Box{640, 360, 640, 360}}) {
        Vec3 dimmed = average(px, b), full = average(plain, b);
        EXPECT_TRUE(near(dimmed, full * (1 - alpha), 4)) << "quarter at " << b.x << "," << b.y;
    }
    EXPECT_EQ(count(px, {0, 0, 1280, 720}, sky, 10), 0);
}

// The complete panel of a ride at 1.2 × par: two gold stars and a dark one, the times, "NEW BEST!" and
// NEXT RIDE.
TEST_F(MissionScreenshot, CompletePanelWithStarsTimesAndANewBest) {
    missiontest::Gameplay g(3);  // par 25 s
    ride(g);
    g.reachActive(3);
    g.runSeconds(30 - 150.0 / 60);
    g.reachActive(3);
    g.runSeconds(5.2);
    frames(3);
    ASSERT_TRUE(g.active("LevelCompl"));
    ui::Pixels px = saved(window->capture(), "complete-panel");

    auto* result = named("LevelCompl")->getComponent<ResultPanel>();
    const Vec3 gold = rgb255(result->earned), card = rgb255(pal::kCard);
    // A star not earned: its dark colour laid over the card.
    const Color m = result->missed;
    const Vec3 dark =
        rgb255(Color::rgb(m.r * m.a + pal::kCard.r * (1 - m.a), m.g * m.a + pal::kCard.g * (1 - m.a),
                          m.b * m.a + pal::kCard.b * (1 - m.a)));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE("star " + std::to_string(i));
        Box star = boxOf(named("ResultStar" + std::to_string(i)), 10);
        const int area = star.w * star.h;
        EXPECT_EQ(count(px, star, gold, 16) > area / 4, i <= 2);
        EXPECT_EQ(count(px, star, dark, 10) > area / 4, i == 3);
        // Round the star, the card.
        EXPECT_GT(count(px, star, card, 6), area / 8);
    }
    EXPECT_EQ(named("ResultBest")->getComponent<ui::Label>()->text, "NEW BEST!");
    EXPECT_GT(count(px, boxOf(named("ResultBest"), 2), rgb255(pal::kTitle), 30), 300);
    Box times = boxOf(named("ResultTimes"), 2);
    EXPECT_GT(count(px, times, rgb255(pal::kText), 40), 1200);
    Box next = boxOf(named("NextLevel"), 12);
    EXPECT_GT(count(px, next, rgb255(pal::kPrimary), 12), next.w * next.h / 2);
}

}  // namespace

TEST_F(MissionScreenshot, SubtitleUnderTheDropOff) {
    missiontest::Gameplay g(1);
    ride(g);
    g.reachActive(1);
    frames(6 * 60);
    g.reachActive(1);
    frames(75);  // the fade in is over and the passenger has begun to speak
    ui::Pixels px = saved(window->capture(), "subtitle-drop-off");

    GameObject* box = named("Subtitles");
    ASSERT_EQ(box->getComponent<ui::Label>()->text, "Passenger: Thanks a lot!");
    // A dark box with white letters in it, over the cut-scene's view.
    Box b = boxOf(box, 6);
    int white = count(px, b, {255, 255, 255}, 40);
    EXPECT_GT(white, 1500);
    EXPECT_LT(white, b.w * b.h / 3);
    // The box's left end (clear of the centred line) against the street just left of the box.
    Vec3 inside = average(px, {b.x, b.y, 30, b.h}), outside = average(px, {b.x - 46, b.y, 30, b.h});
    EXPECT_LT(inside.x + inside.y + inside.z, 0.45f * (outside.x + outside.y + outside.z));
}
