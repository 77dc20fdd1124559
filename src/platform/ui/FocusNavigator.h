// FocusNavigator: moves a focus between the buttons on screen with the keyboard or a gamepad, and presses the
// focused one, so every panel can be used without a pointer. Owned by the engine and applied once per frame,
// right after the back key.
//
// What can take the focus: active, enabled, interactable buttons with `focusable` set whose centre is not
// covered, that is, the pointer pressing there would reach them. A modal's dim layer therefore keeps the
// focus inside the modal, and a panel shown over another takes it over. Buttons of the riding HUD clear
// `focusable`, so the keys that ride the bike never press them.
//
// Keys: Up/Down/Left/Right (and W/A/S/D) move to the nearest button that way (edge to edge, straight ahead
// before off to the side); Tab and BackTab move on and
// back in reading order (rows top to bottom, left to right in a row); Enter and Space press the focused
// button. Until a key has moved it, and whenever the button it was moved to cannot take it (its panel
// closed, another panel covers it), the focus rests on the button with the highest `focusPriority` (the
// panel's main action), ties broken by reading order; a covered button takes it back once it is uncovered.
// A button pressed with the keys is remembered while it stays shown: when a panel it opened over itself
// closes, the focus goes back to it (the pause panel's OPTIONS after the options), not to the main action.
//
// The ring is shown while the keys are in use and hidden while the pointer is: a press or a move of the
// pointer hides it, the next navigation key shows it again. Enter with the ring hidden still presses the
// focused button (a keyboard-only player never sees the pointer move).
#pragma once

#include <vector>

#include "platform/Input.h"
#include "platform/Weak.h"

namespace platform::ui {

class Button;

class FocusNavigator {
public:
    // Engine: applies this frame's keys and pointer use.
    void dispatch(const InputState& input);

    // The focused button now (validated against what is on screen), or nullptr when none can take it.
    Button* focused();
    // Whether the window should draw the focus ring.
    bool ringVisible() const { return ringShown; }
    // Puts the focus on `button` (if it can take it) and shows the ring.
    void focus(Button* button);
    // While set, keys neither move the focus nor press (a panel waiting for a key to bind takes them).
    bool suspended = false;

    // Every button that can take the focus now, in reading order.
    static std::vector<Button*> targets();

private:
    Button* validated(const std::vector<Button*>& now);
    void move(const std::vector<Button*>& now, Key key);
    void forgetHidden();

    Weak<Button> current;
    std::vector<Weak<Button>> pressed;  // buttons pressed with the keys, the latest last
    bool ringShown = true;
    Vec2 lastPointer{-1, -1};
};

}  // namespace platform::ui
