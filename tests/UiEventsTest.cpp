// Pointer presses go to the topmost raycast target in draw order; script clicks go by object name.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/UiEvents.h"
#include "scenes/UiBuilder.h"

using namespace platform;
namespace sui = scenes::ui;

namespace {

// Two overlapping buttons (the later sibling on top) and a full-screen panel that can cover both.
class UiEventsTest : public ::testing::Test {
protected:
    // The builder lambda runs when the scene loads, so back, front and cover stay null until
    // loadFirstScene has been called.
    void SetUp() override {
        engine.setBuildList({[this](Scene& s) {
            GameObject* c = sui::canvas(s, "Canvas");
            // Measured from the centre, Back spans x from -200 to 200 and Front from -100 to 300,
            // so an offset of +50 hits both while -150 hits Back alone. Both reach 100 up and
            // down, so a y offset of 400 misses them.
            back = sui::button(s, c, "Back", "Back", sui::kCenter, {0, 0}, {400, 200});
            front = sui::button(s, c, "Front", "Front", sui::kCenter, {100, 0}, {400, 200});
            cover = sui::panel(s, c, "Cover", sui::kCenter, {0, 0}, {1920, 1080}, Color::rgb(0, 0, 0, 0.5f));
            // Created last, the cover lies above both buttons, so it starts inactive to leave them
            // within reach.
            cover->setActive(false);
        }});
        engine.loadFirstScene(0);
        mid = ui::Canvas::size() * 0.5f;
    }
    Engine engine;
    ui::Button *back = nullptr, *front = nullptr;
    GameObject* cover = nullptr;
    Vec2 mid;
};

}  // namespace

TEST_F(UiEventsTest, PressReachesTheTopmostActiveButtonAndPanelsBlockWhatLiesBehind) {
    std::vector<std::string> pressed;
    back->addListener([&] { pressed.push_back("Back"); });
    front->addListener([&] { pressed.push_back("Front"); });

    struct Case {
        Vec2 at;
        bool covered;
        bool frontInteractable;
        std::vector<std::string> want;
    };
    for (const Case& c : {Case{mid + Vec2(50, 0), false, true, {"Front"}},   // overlap: later sibling wins
                          Case{mid + Vec2(-150, 0), false, true, {"Back"}},  // only the back one is there
                          Case{mid + Vec2(50, 0), false, false, {}},         // a disabled button still blocks
                          Case{mid + Vec2(-150, 0), true, true, {}},         // a panel on top blocks presses
                          Case{mid + Vec2(0, 400), false, true, {}}}) {      // nothing there
        // The listeners stay attached for the whole test, so the record is emptied before each
        // case.
        pressed.clear();
        cover->setActive(c.covered);
        front->interactable = c.frontInteractable;
        Input::pressPointer(c.at);
        engine.runFrames(1);
        EXPECT_EQ(pressed, c.want);
    }

    pressed.clear();
    front->interactable = true;
    cover->setActive(false);
    // A click by name needs no pointer position and no frame, and here it works although Front
    // partly covers Back. A hidden button and an unknown name both give false and run no listener,
    // so a single "Back" is recorded at the end.
    EXPECT_TRUE(ui::clickByName("Back"));
    back->gameObject().setActive(false);
    EXPECT_FALSE(ui::clickByName("Back"));
    EXPECT_FALSE(ui::clickByName("Nobody"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"Back"}));
}

TEST_F(UiEventsTest, HeldFollowsTheTopmostTargetUnderEachHeldPointerAndLeavesPressesAlone) {
    int backPresses = 0;
    back->addListener([&] { ++backPresses; });
    Vec2 onBackOnly = mid + Vec2(-150, 0), onBoth = mid + Vec2(50, 0), nowhere = mid + Vec2(0, 400);

    struct Case {
        const char* name;
        Vec2 at;
        bool held;
        // Further pointers held down besides the main one, which at and held describe; a button
        // counts as held if any of them has it as topmost target.
        std::vector<Vec2> others;
        bool covered, frontInteractable;
        bool backHeld, frontHeld;
    };
    for (const Case& c : {
             Case{"on the back one's caption", onBackOnly + Vec2(0, 10), true, {}, false, true, true, false},
             Case{"overlap: the later sibling", onBoth, true, {}, false, true, false, true},
             Case{"a disabled button hides what is behind", onBoth, true, {}, false, false, false, false},
             Case{"a panel on top", onBackOnly, true, {}, true, true, false, false},
             Case{"slid off onto nothing", nowhere, true, {}, false, true, false, false},
             Case{"hovering, not held", onBackOnly, false, {}, false, true, false, false},
             Case{"two thumbs", onBoth, true, {onBackOnly}, false, true, true, true},
             Case{"a second thumb alone", nowhere, false, {onBackOnly}, false, true, true, false},
         }) {
        SCOPED_TRACE(c.name);
        cover->setActive(c.covered);
        front->interactable = c.frontInteractable;
        // Both pointer inputs are set in every case, so nothing held in the previous one carries
        // over.
        Input::movePointer(c.at, c.held);
        Input::setHeldPointers(c.others);
        engine.runFrames(1);
        EXPECT_EQ(back->held(), c.backHeld);
        EXPECT_EQ(front->held(), c.frontHeld);
    }
    // The last case leaves a second pointer held on Back; unless it is dropped here, Back would
    // still be held at the final check.
    Input::setHeldPointers({});
    cover->setActive(false);
    front->interactable = true;

    // Holding never presses; a press while held presses once.
    Input::movePointer(onBackOnly, true);
    engine.runFrames(5);
    // The count has run since the top of the test, so this also covers every frame of the cases
    // above.
    EXPECT_EQ(backPresses, 0);
    Input::pressPointer(onBackOnly);
    engine.runFrames(5);
    // Five frames pass but the count rises by one, so a press must not repeat in later frames.
    EXPECT_EQ(backPresses, 1);
    EXPECT_TRUE(back->held());
    // Hidden while held: it lets go at once, and does not come back held when shown without a pointer.
    back->gameObject().setActive(false);
    EXPECT_FALSE(back->held());
    // The pointer is released before the button is shown again, otherwise the next frame would
    // rightly find it held.
    Input::movePointer(onBackOnly, false);
    back->gameObject().setActive(true);
    engine.runFrames(1);
    EXPECT_FALSE(back->held());
}
