// Text that follows the player's text size and stays where it belongs: the main menu, its options panel, the
// level selection and a mission's briefing through a real window (SDL_VIDEODRIVER=offscreen under ctest) at
// 80 % and 150 % text, at 1280x720 and 1920x1080. Each picture is saved and read back; every label the UI
// pass drew is checked by where its glyphs went: inside its own box and inside the panel or button it sits
// on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/PrefKeys.h"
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

namespace {

using namespace platform;
namespace pal = scenes::frontend::palette;

ui::Rect pixelsOf(const GameObject& o, float scale) {
    ui::Rect r = o.getComponent<ui::RectTransform>()->rect();
    return {r.min * scale, r.size * scale};
}

// Whether `inner` lies within `outer`, give or take the pixel or two a glyph's bearing and rounding add.
bool within(const ui::Rect& inner, const ui::Rect& outer) {
    constexpr float kSlack = 2;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// The element a label is drawn on: its nearest ancestor with a visible image (a button, a card, a panel).
const GameObject* backing(const GameObject& label) {
    for (const GameObject* p = label.parent(); p; p = p->parent())
        if (auto* img = p->getComponent<ui::Image>();
            img && img->enabled() && img->color.a > 0.3f && p->getComponent<ui::RectTransform>())
            return p;
    return nullptr;
}

std::string describe(const ui::Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " " +
           std::to_string(int(r.size.x)) + "x" + std::to_string(int(r.size.y)) + ")";
}

struct Size {
    int width, height;
};

class TextScaleScreenshot : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        missiontest::resetProcessState();
        sdl::WindowOptions o;
        o.audio = false;
        o.width = GetParam().width;
        o.height = GetParam().height;
        window = std::make_unique<sdl::Window>(o);
        if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
    }
    void TearDown() override {
        if (window) window->detach();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) window->step(1.0 / 60);
    }

    // Shoots what `e` shows at both text sizes and checks every label; returns the height of `probe`'s glyphs
    // at 80 % and at 150 %.
    std::pair<float, float> check(Engine& e, const std::string& name, const std::string& probe) {
        std::pair<float, float> heights{0, 0};
        for (float textScale : {0.8f, 1.5f}) {
            e.accessibility().textScale = textScale;
            frames(2);
            std::string shot = name + "-" + std::to_string(int(textScale * 100)) + "-" +
                               std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
            ui::Pixels px = testsupport::saved(window->capture(), shot);
            EXPECT_EQ(px.width, GetParam().width);
            SCOPED_TRACE(shot);
            const float scale = ui::Canvas::scale();
            int labels = 0;
            for (const auto& d : window->drawnLabels()) {
                ++labels;
                const std::string& who = d.object->name;
                EXPECT_TRUE(within(d.glyphs, d.box))
                    << who << "'s text " << describe(d.glyphs) << " leaves its box " << describe(d.box);
                if (const GameObject* on = backing(*d.object)) {
                    ui::Rect r = pixelsOf(*on, scale);
                    EXPECT_TRUE(within(d.glyphs, r)) << who << "'s text " << describe(d.glyphs) << " leaves "
                                                     << on->name << " " << describe(r);
                }
                EXPECT_TRUE(within(d.glyphs, {{0, 0}, {float(px.width), float(px.height)}})) << who;
                if (who == probe) (textScale < 1 ? heights.first : heights.second) = d.glyphs.size.y;
            }
            EXPECT_GT(labels, 5);
        }
        return heights;
    }

    std::unique_ptr<sdl::Window> window;
};

TEST_P(TextScaleScreenshot, MainMenuOptionsAndLevelSelection) {
    {
        Engine e;
        e.services().prefs->setInt(prefkeys::kPrivPolicy, 2);
        e.setBuildList(scenes::buildList());
        window->attach(e);
        e.loadFirstScene(scenes::kMainMenu);
        frames(20);
        auto [small, large] = check(e, "menu", "PlayCaption");
        EXPECT_GT(large, small * 1.4f) << "PLAY's caption follows the text size";
        // The options panel: the most labels on one card.
        ASSERT_TRUE(ui::clickByName("Options"));
        frames(2);
        auto [smallOption, largeOption] = check(e, "options", "HighContrastLabel");
        EXPECT_GT(largeOption, smallOption * 1.2f);
        window->detach();
    }
    Engine e;
    e.services().prefs->setInt(prefkeys::kOpenLevels, 4);
    e.setBuildList(scenes::buildList());
    window->attach(e);
    e.loadFirstScene(scenes::kLevelSelection);
    frames(10);
    auto [small, large] = check(e, "levels", "Level1");
    EXPECT_GT(large, small * 1.4f) << "the tiles' numbers follow the text size";
}

TEST_P(TextScaleScreenshot, Briefings) {
    // The first mission's and the longest briefing.
    for (int level : {1, 12}) {
        SCOPED_TRACE(level);
        missiontest::Gameplay g(level);
        window->attach(g.engine);
        g.start();
        frames(5);
        ASSERT_TRUE(g.active("DestPanel"));
        auto [small, large] = check(g.engine, "briefing-" + std::to_string(level), "Text");
        EXPECT_GT(large, small) << "the briefing's text grows";
        window->detach();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextScaleScreenshot, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
