/*
 * Runs a press through the shared hook and then the button's listeners, and answers whether a
 * pointer holds the button from a frame stamp that updateHeldButtons() writes.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"

namespace platform::ui {

namespace {
std::function<void(Button&)>& pressHook() {
    static std::function<void(Button&)> hook;
    return hook;
}
}  // namespace

void Button::setPressHook(std::function<void(Button&)> hook) {
    pressHook() = std::move(hook);
}

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    if (pressHook()) pressHook()(*this);
    // Copy: a listener may change this button's listeners (a slot registering itself) or destroy its scene.
    auto current = listeners;
    // The token outlives the button, so it is tested first: gameObject() may be called only while
    // the component still exists.
    LifeToken alive = lifeToken();
    for (auto& l : current) {
        l();
        if (!alive || gameObject().destroyed()) break;
    }
    return true;
}

bool Button::held() const {
    // Nothing clears the stamp; one made in frame 41 simply stops matching in frame 42.
    return heldFrame == Time::frameCount() && interactable && isActiveAndEnabled();
}

void Button::setPicture(PictureRef picture) {
    if (auto* img = gameObject().getComponent<Image>()) img->picture = std::move(picture);
}

PictureRef Button::picture() const {
    auto* img = gameObject().getComponent<Image>();
    return img ? img->picture : nullptr;
}

}  // namespace platform::ui
