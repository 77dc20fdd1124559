// Button: a pressable UI element. Presses come from the pointer (topmost active button under it), from touch,
// or from the script driver by object name. Listeners run in the order added.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/ui/Picture.h"

namespace platform::ui {

void updateHeldButtons(const InputState& input);

class Button : public Component {
public:
    bool interactable = true;
    // Keyboard and gamepad focus (FocusNavigator): whether the focus may land here (the riding HUD's
    // buttons clear it), and how much it wants the focus when a panel opens (its main action the most).
    bool focusable = true;
    int focusPriority = 0;
    // A line that says what the button does or why it cannot be used now, read out where it has the focus
    // (a locked level says how to open it). Empty: nothing to add.
    std::function<std::string()> describe;
    // Visual state for the renderer.
    bool hovered = false;
    bool pressedVisual = false;

    void addListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void removeAllListeners() { listeners.clear(); }
    size_t listenerCount() const { return listeners.size(); }

    // Runs the listeners if the button is active, enabled and interactable; returns whether it did.
    bool press();
    // A pointer is held down over this button now: it is (inside) the topmost target under a held pointer in
    // this frame's UI dispatch. A pointer that slides onto the button holds it, one that slides off lets go;
    // presses are unaffected. False while the button is inactive, disabled or not interactable.
    bool held() const;

    // Shows a different picture on this button's Image (the settings toggles swap theirs).
    void setPicture(PictureRef picture);
    PictureRef picture() const;

    // Runs on every accepted press before the listeners (the game hangs its click sound here).
    static void setPressHook(std::function<void(Button&)> hook);

private:
    friend void updateHeldButtons(const InputState& input);

    std::vector<std::function<void()>> listeners;
    long heldFrame = -1;  // the frame in which a pointer was last held over it
};

}  // namespace platform::ui
