// Keyboard and gamepad focus: it starts on the main action, moves by arrows and Tab in reading order, stays
// inside a modal, skips what cannot be pressed, and Enter presses what it rests on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GamepadButtons.h"
#include "platform/ui/FocusNavigator.h"
#include "scenes/UiBuilder.h"

using namespace platform;
namespace sui = scenes::ui;

namespace {

// A menu of three buttons in a row and one below the middle, and a modal (dim layer and card) with two
// buttons of its own.
//     [Left] [Middle] [Right]
//            [Below]
class FocusNavigatorTest : public ::testing::Test {
protected:
    // Scene 0 is built by the callback handed to setBuildList, and loadFirstScene runs it, so
    // `buttons` and `modal` are filled before a test body starts. They point at objects that
    // belong to the scene.
    void SetUp() override {
        engine.setBuildList({[this](Scene& s) {
            GameObject* c = sui::canvas(s, "Canvas");
            for (auto [name, at] : {std::pair{"Left", Vec2(-400, 0)},
                                    {"Middle", Vec2(0, 0)},
                                    {"Right", Vec2(400, 0)},
                                    {"Below", Vec2(0, 250)}}) {
                ui::Button* b = sui::button(s, c, name, name, sui::kCenter, at, {300, 120});
                // The listener keeps its own std::string, so it does not depend on the loop
                // variable. `pressed` thus records presses by name, in the order they land.
                b->addListener([this, name = std::string(name)] { pressed.push_back(name); });
                buttons[name] = b;
            }
            modal = sui::panel(s, c, "Modal", sui::kCenter, {0, 0}, {1920, 1080}, Color::rgb(0, 0, 0, 0.5f));
            for (auto [name, at] : {std::pair{"No", Vec2(-200, 0)}, {"Yes", Vec2(200, 0)}}) {
                ui::Button* b = sui::button(s, modal, name, name, sui::kCenter, at, {300, 120});
                b->addListener([this, name = std::string(name)] { pressed.push_back(name); });
                buttons[name] = b;
            }
            // The modal starts closed; while it is open its buttons would hold the focus instead
            // of the four behind it.
            modal->setActive(false);
        }});
        engine.loadFirstScene(0);
    }

    // at() throws on a name that was never built, so a typo fails the test instead of adding a
    // null button to the map.
    ui::Button* button(const std::string& name) { return buttons.at(name); }
    std::string focused() {
        ui::Button* b = engine.focus().focused();
        return b ? b->gameObject().name : "nothing";
    }
    // Runs one frame per key, so each key is handled before the next is sent and before the caller
    // checks the result.
    void press(Key k) {
        Input::pressKey(k);
        engine.runFrames(1);
    }

    Engine engine;
    GameObject* modal = nullptr;
    std::vector<std::string> pressed;
    std::map<std::string, ui::Button*> buttons;
};

}  // namespace

TEST_F(FocusNavigatorTest, ArrowsGoToTheNearestButtonThatWayAndTabFollowsReadingOrder) {
    // No frame runs between setting the priority and the check, so focused() has to reflect the
    // change at once.
    button("Middle")->focusPriority = 1;
    EXPECT_EQ(focused(), "Middle");
    struct Step {
        Key key;
        const char* want;
    };
    // Each step starts where the last one ended. Down from Right (400, 0) reaches Below (0, 250),
    // the one button lower down; Up from there picks Middle, straight above, over Left and Right,
    // each 400 to the side. Reading order is Left, Middle, Right, Below, so Tab from Below wraps
    // to Left and BackTab from Left wraps to Below.
    for (auto [key, want] : {Step{Key::Right, "Right"},
                             {Key::Right, "Right"},  // nothing further: it stays
                             {Key::Down, "Below"},
                             {Key::Up, "Middle"},
                             {Key::A, "Left"},
                             {Key::D, "Middle"},
                             {Key::S, "Below"},
                             {Key::Tab, "Left"},  // wraps
                             {Key::Tab, "Middle"},
                             {Key::Tab, "Right"},
                             {Key::BackTab, "Middle"},
                             {Key::BackTab, "Left"},
                             {Key::BackTab, "Below"}}) {
        press(key);
        EXPECT_EQ(focused(), want) << "after key " << int(key);
    }
    EXPECT_TRUE(pressed.empty()) << "moving the focus presses nothing";
    press(Key::Enter);
    press(Key::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Below", "Below"}));
}

TEST_F(FocusNavigatorTest, AModalKeepsTheFocusAndClosingItGivesItBackToItsOpenerOrTheMainAction) {
    button("Right")->focusPriority = 1;
    button("No")->focusPriority = 1;
    // Moves off the main action first, so that the later return to Right can be told apart from a
    // return to the last focused button.
    press(Key::Left);
    EXPECT_EQ(focused(), "Middle");

    modal->setActive(true);
    EXPECT_EQ(focused(), "No") << "the modal's main action takes the focus";
    // The modal holds two buttons in a row: Up, Down and Left find nothing from No, and the two
    // Tabs go to Yes and back to No.
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Tab, Key::Tab}) press(k);
    EXPECT_EQ(focused(), "No") << "the buttons behind the dim layer cannot take it";
    press(Key::Right);
    press(Key::Enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Yes"}));

    modal->setActive(false);
    EXPECT_EQ(focused(), "Right") << "opened by no key: back to the main action";

    // Opened by a key press: closing it gives the focus back to the button that opened it.
    button("Below")->addListener([this] { modal->setActive(true); });
    // The focus is on Right, so Down reaches Below. Enter then records the press and opens the
    // modal through the listener just added.
    press(Key::Down);
    press(Key::Enter);
    EXPECT_EQ(focused(), "No");
    // This Enter presses No inside the modal, yet closing must return to Below: the opener counts,
    // not the last button pressed.
    press(Key::Enter);
    modal->setActive(false);
    EXPECT_EQ(focused(), "Below");
    press(Key::Up);
    EXPECT_EQ(focused(), "Middle") << "and moves on from there";
}

TEST_F(FocusNavigatorTest, WhatCannotBePressedIsSkippedAndNothingFocusableMeansKeysDoNothing) {
    // Two different flags take a button out of navigation. Right from Left now jumps over Middle,
    // Down from Right has nowhere to go, and Tab from Right wraps straight to Left.
    button("Middle")->interactable = false;
    button("Below")->focusable = false;
    button("Left")->focusPriority = 1;
    press(Key::Right);
    EXPECT_EQ(focused(), "Right");
    press(Key::Down);
    EXPECT_EQ(focused(), "Right");
    press(Key::Tab);
    EXPECT_EQ(focused(), "Left");

    // Middle and Below are still active here, but neither can take the focus, so focused() has no
    // button to return.
    for (const char* name : {"Left", "Right"}) button(name)->gameObject().setActive(false);
    EXPECT_EQ(focused(), "nothing");
    for (Key k : {Key::Right, Key::Tab, Key::Enter}) press(k);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(FocusNavigatorTest, ThePointerHidesTheRingAndTheNextNavigationKeyShowsIt) {
    EXPECT_TRUE(engine.focus().ringVisible());
    Input::movePointer({10, 10}, false);
    engine.runFrames(1);
    Input::movePointer({20, 10}, false);
    engine.runFrames(1);
    EXPECT_FALSE(engine.focus().ringVisible());
    press(Key::Enter);  // pressing is not navigating: the ring stays hidden, the press still lands
    EXPECT_FALSE(engine.focus().ringVisible());
    EXPECT_EQ(pressed.size(), 1u);
    press(Key::Down);
    EXPECT_TRUE(engine.focus().ringVisible());
    Input::pressPointer({5, 5});
    engine.runFrames(1);
    EXPECT_FALSE(engine.focus().ringVisible());
}

TEST(GamepadButtons, MenuButtonsStandForTheirKeys) {
    struct Case {
        const char* name;
        // Empty means the button is known but stands for no key, unlike an unknown name, for which
        // padButtonNamed itself returns nothing.
        std::optional<Key> key;
    };
    for (auto [name, key] : {Case{"a", Key::Enter},
                             {"b", Key::Escape},
                             {"back", Key::Escape},
                             {"start", std::nullopt},
                             {"up", Key::Up},
                             {"stick-left", Key::Left},
                             {"y", std::nullopt}}) {
        auto button = padButtonNamed(name);
        ASSERT_TRUE(button) << name;
        EXPECT_EQ(keyForPadButton(*button), key) << name;
    }
    EXPECT_FALSE(padButtonNamed("select"));
}
