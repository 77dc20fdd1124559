/*
 * Turns pointer positions into button presses and holds. drawOrder() flattens the active canvases
 * into one back-to-front list, hitTest() takes the last target in it under a point, and the
 * nearest enabled button on that object or its ancestors gets the press or the hold stamp. The
 * list is rebuilt for each hit test, so a press sees the layout its predecessor left.
 */
#include "platform/ui/UiEvents.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

namespace {

// A parent goes in before its children, and an inactive object drops its whole subtree.
void collect(GameObject* o, std::vector<GameObject*>& out) {
    if (!o->activeInHierarchy()) return;
    out.push_back(o);
    for (GameObject* c : o->children()) collect(c, out);
}

Button* enclosingButton(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->getComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

}  // namespace

std::vector<GameObject*> drawOrder() {
    std::vector<std::pair<int, GameObject*>> canvases;
    if (!Engine::exists()) return {};
    for (Canvas* c : Engine::current().firstComponentsOfType<Canvas>())
        if (GameObject* o = &c->gameObject(); o->activeInHierarchy() && c->enabled())
            canvases.push_back({c->sortOrder, o});
    // Stable, so canvases of equal sortOrder keep the order the engine listed them in.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    for (auto& [order, root] : canvases) collect(root, out);
    return out;
}

GameObject* hitTest(Vec2 p, Button** button) {
    GameObject* top = nullptr;
    for (GameObject* o : drawOrder()) {
        auto* rt = o->getComponent<RectTransform>();
        if (!rt || !rt->rect().contains(p)) continue;
        auto* img = o->getComponent<Image>();
        // Labels alone are no targets, so a press on a button's caption reaches the button. An
        // object with a Button counts even without an Image, and even when that Button is
        // disabled.
        bool target = (img && img->enabled() && img->raycastTarget) || o->getComponent<Button>();
        if (target) top = o;
    }
    if (button) *button = top ? enclosingButton(top) : nullptr;
    return top;
}

void dispatchPointerPresses(const InputState& input) {
    for (Vec2 p : input.pointerPresses) {
        Button* b = nullptr;
        hitTest(p, &b);
        if (b) b->press();
    }
}

void updateHeldButtons(const InputState& input) {
    std::vector<Vec2> points = input.heldPointers;
    if (input.pointerHeld) points.push_back(input.pointer);
    if (points.empty()) return;
    long frame = Time::frameCount();
    for (Vec2 p : points) {
        Button* b = nullptr;
        hitTest(p, &b);
        // Button::held() compares this stamp with the current frame, so it must be renewed every
        // frame.
        if (b) b->heldFrame = frame;
    }
}

bool clickByName(const std::string& name) {
    GameObject* o = Engine::current().find(name);
    if (!o) return false;
    auto* b = o->getComponent<Button>();
    // No hit test is made here, so a covered button can still be pressed by name.
    return b && b->press();
}

}  // namespace platform::ui
