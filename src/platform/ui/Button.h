// Button: a pressable UI element. Presses come from the pointer (topmost active button under it), from touch,
// or from the script driver by object name. Listeners run in the order added.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/Picture.h"

namespace platform::ui {

class Button : public Component {
public:
    bool interactable = true;
    // Visual state for the renderer.
    bool hovered = false;
    bool pressedVisual = false;

    void addListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void removeAllListeners() { listeners.clear(); }
    size_t listenerCount() const { return listeners.size(); }

    // Runs the listeners if the button is active, enabled and interactable; returns whether it did.
    bool press();

    // Shows a different picture on this button's Image (the settings toggles swap theirs).
    void setPicture(PictureRef picture);
    PictureRef picture() const;

    // Runs on every accepted press before the listeners (the game hangs its click sound here).
    static void setPressHook(std::function<void(Button&)> hook);

private:
    std::vector<std::function<void()>> listeners;
};

}  // namespace platform::ui
