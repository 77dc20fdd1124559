// UI layout against the 1080-high reference: anchors follow the window's edges at any aspect, the press hook
// runs before the listeners of accepted presses only, and every button of the front-end screens stays on
// screen and clear of its neighbours on narrow and wide windows.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/UiBuilder.h"
#include "support/FrontEndHarness.h"

using namespace platform;
namespace sui = scenes::ui;

namespace {

// Restores the reference window size when a test ends.
struct ScreenSize {
    // The screen size is static state shared by every canvas in the process, so it is tied to a
    // scope: in the loops below it goes back to 1920x1080 after each pass, before the next size is
    // set.
    ScreenSize(int w, int h) { ui::Canvas::setScreenSize(w, h); }
    ~ScreenSize() { ui::Canvas::setScreenSize(1920, 1080); }
};

// Climbs until the parent is the root object and returns the root's direct child: for Canvas >
// Panel > Row > Button that is Panel. A button directly under the root, or a root itself, comes
// back unchanged.
GameObject* topPanel(GameObject* o) {
    while (o->parent() && o->parent()->parent()) o = o->parent();
    return o;
}

// Half a unit of slack lets edges touch or cross slightly through rounding. Spans 0 to 100 and
// 99.6 to 200 do not overlap, since 99.6 is not below 99.5; with 99 in place of 99.6 they would.
// Both axes must overlap for the rectangles to do so.
bool overlaps(const ui::Rect& a, const ui::Rect& b) {
    return a.min.x < b.max().x - 0.5f && b.min.x < a.max().x - 0.5f && a.min.y < b.max().y - 0.5f &&
           b.min.y < a.max().y - 0.5f;
}

}  // namespace

TEST(UiLayoutTest, AnchoredElementsFollowTheWindowEdgesAtAnyAspect) {
    Engine engine;
    GameObject *right = nullptr, *centre = nullptr, *stretched = nullptr, *inner = nullptr;
    engine.setBuildList({[&](Scene& s) {
        GameObject* c = sui::canvas(s, "Canvas");
        right = sui::node(s, c, "Right", sui::kTopRight, {-100, 100}, {120, 120});
        centre = sui::node(s, c, "Centre", sui::kCenter, {0, 0}, {400, 200});
        stretched = sui::fill(s, c, "Stretched", 20);
        // Inner hangs on Centre, not on the canvas, so its expected place below is worked out from
        // Centre's rectangle.
        inner = sui::node(s, centre, "Inner", sui::kBottomLeft, {10, -10}, {20, 20});
    }});
    engine.loadFirstScene(0);
    struct Case {
        int w, h;
        float canvasWidth;
    };
    // The canvas is 1080 high whatever the window, and its width is w * 1080 / h: 1280x720 gives
    // 1920 and 800x600 gives 1440.
    for (const Case& c : {Case{1920, 1080, 1920}, Case{1440, 1080, 1440}, Case{2560, 1080, 2560},
                          Case{1280, 720, 1920}, Case{800, 600, 1440}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ScreenSize size(c.w, c.h);
        EXPECT_FLOAT_EQ(ui::Canvas::size().x, c.canvasWidth);
        EXPECT_FLOAT_EQ(ui::Canvas::size().y, 1080);
        EXPECT_FLOAT_EQ(ui::Canvas::scale(), c.h / 1080.f);
        // No frame runs after the resize, so rect() has to answer for the new size at once.
        ui::Rect r = right->getComponent<ui::RectTransform>()->rect();
        // Anchor and pivot at the top-right corner: that corner sits 100 in from both edges.
        EXPECT_FLOAT_EQ(r.max().x, c.canvasWidth - 100);
        EXPECT_FLOAT_EQ(r.min.y, 100);
        ui::Rect m = centre->getComponent<ui::RectTransform>()->rect();
        EXPECT_FLOAT_EQ(m.center().x, c.canvasWidth / 2);
        EXPECT_FLOAT_EQ(m.center().y, 540);
        ui::Rect f = stretched->getComponent<ui::RectTransform>()->rect();
        // The margin of 20 counts on both sides, taking 40 off each dimension: 1080 becomes 1040.
        EXPECT_FLOAT_EQ(f.size.x, c.canvasWidth - 40);
        EXPECT_FLOAT_EQ(f.size.y, 1040);
        ui::Rect in = inner->getComponent<ui::RectTransform>()->rect();
        EXPECT_FLOAT_EQ(in.min.x, m.min.x + 10);
        // Y grows downwards, so the offset of -10 lifts the bottom edge above the parent's. At
        // 1920 wide Centre spans y 440 to 640, which puts Inner's bottom at 630.
        EXPECT_FLOAT_EQ(in.max().y, m.max().y - 10);
    }
}

TEST(UiLayoutTest, PressHookRunsBeforeTheListenersOfAcceptedPressesOnly) {
    Engine engine;
    ui::Button* b = nullptr;
    engine.setBuildList({[&](Scene& s) {
        b = sui::button(s, sui::canvas(s, "Canvas"), "Btn", "Go", sui::kCenter, {0, 0}, {200, 100});
    }});
    engine.loadFirstScene(0);
    std::vector<std::string> order;
    // The hook belongs to the Button class rather than to one button, and this one holds a
    // reference to the local order list. It must be cleared before the test returns, or a press in
    // a later test would write to a list that is gone.
    ui::Button::setPressHook(
        [&](ui::Button& pressed) { order.push_back("hook:" + pressed.gameObject().name); });
    b->addListener([&] { order.push_back("listener"); });
    EXPECT_TRUE(ui::clickByName("Btn"));
    b->interactable = false;
    EXPECT_FALSE(ui::clickByName("Btn"));
    ui::Button::setPressHook(nullptr);
    // The refused second click adds neither a hook entry nor a listener entry.
    EXPECT_EQ(order, (std::vector<std::string>{"hook:Btn", "listener"}));
}

TEST(UiLayoutTest, FrontEndButtonsStayOnScreenAndClearOfEachOther) {
    for (int sceneIndex : {scenes::kMainMenu, scenes::kLevelSelection, scenes::kGameplay}) {
        for (auto [w, h] : {std::pair{1920, 1080}, {1440, 1080}, {2400, 1080}}) {
            SCOPED_TRACE("scene " + std::to_string(sceneIndex) + " at " + std::to_string(w) + "x" +
                         std::to_string(h));
            // Declared before the game, the directory is destroyed after it, so it exists for as
            // long as the game runs. Each pairing of scene and size starts from a fresh one.
            frontendtest::TempDir dir;
            frontendtest::Game g(dir.path, sceneIndex);
            ScreenSize size(w, h);
            Vec2 canvas = ui::Canvas::size();
            std::map<GameObject*, std::vector<GameObject*>> byPanel;
            int buttons = 0;
            for (GameObject* o : g.engine.allObjects()) {
                if (!o->getComponent<ui::Button>() || !o->getComponent<ui::RectTransform>()) continue;
                // rfind with position 0 is a starts-with test: "Icon1" is skipped, "MyIcon" is
                // not.
                if (o->name.rfind("Icon", 0) == 0 || o->name.rfind("moreGames", 0) == 0)
                    continue;  // promo slots
                ++buttons;
                ui::Rect r = o->getComponent<ui::RectTransform>()->rect();
                EXPECT_GE(r.min.x, 0) << o->name;
                EXPECT_GE(r.min.y, 0) << o->name;
                EXPECT_LE(r.max().x, canvas.x) << o->name;
                EXPECT_LE(r.max().y, canvas.y) << o->name;
                // Buttons are compared within one top panel, because panels shown at different
                // times may use the same spot.
                byPanel[topPanel(o)].push_back(o);
            }
            // Guards against a pass with nothing checked, should the scene yield few or no
            // buttons.
            EXPECT_GT(buttons, 5);
            for (auto& [panel, list] : byPanel)
                for (size_t i = 0; i < list.size(); ++i)
                    for (size_t j = i + 1; j < list.size(); ++j) {
                        // Starting j at i + 1 takes each pair once and never sets a button against
                        // itself: four buttons make six checks.
                        ui::Rect a = list[i]->getComponent<ui::RectTransform>()->rect();
                        ui::Rect b = list[j]->getComponent<ui::RectTransform>()->rect();
                        EXPECT_FALSE(overlaps(a, b)) << list[i]->name << " and " << list[j]->name;
                    }
        }
    }
}

// Buttons side by side on one panel stand on one line: same top, same height.
TEST(UiLayoutTest, ButtonsInARowOfAPanelShareTheirTopAndHeight) {
    struct Row {
        int scene;
        const char* a;
        const char* b;
    };
    for (const Row& row : {Row{scenes::kMainMenu, "Exit", "CloseExitPanel"},
                           Row{scenes::kLevelSelection, "Watch", "CloseWatchAd"}}) {
        SCOPED_TRACE(row.a);
        frontendtest::TempDir dir;
        frontendtest::Game g(dir.path, row.scene);
        // Returns the rectangle of the first object with that name, which must have a
        // RectTransform. A missing name is recorded as a failure and yields an empty rectangle, so
        // the test fails even if both lookups miss and the comparisons agree.
        auto rect = [&](const char* name) {
            for (GameObject* o : g.engine.allObjects())
                if (o->name == name) return o->getComponent<ui::RectTransform>()->rect();
            ADD_FAILURE() << "no " << name;
            return ui::Rect{};
        };
        ui::Rect a = rect(row.a), b = rect(row.b);
        EXPECT_FLOAT_EQ(a.min.y, b.min.y);
        // With the tops equal, equal heights also put the bottoms on one line.
        EXPECT_FLOAT_EQ(a.size.y, b.size.y);
    }
}
