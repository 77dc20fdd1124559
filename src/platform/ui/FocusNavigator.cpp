#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace platform::ui {

namespace {

constexpr size_t kRemembered = 8;  // panels rarely open more than two deep

Rect rectOf(const Button& b) {
    auto* rt = b.gameObject().getComponent<RectTransform>();
    return rt ? rt->rect() : Rect{};
}

bool isNavigation(Key k) {
    switch (k) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::Tab:
        case Key::BackTab:
            return true;
        default:
            return false;
    }
}

// Reading order: rows top to bottom (centres within half the shorter height share a row), left to right.
void sortReadingOrder(std::vector<Button*>& v) {
    std::stable_sort(v.begin(), v.end(),
                     [](Button* a, Button* b) { return rectOf(*a).center().y < rectOf(*b).center().y; });
    std::vector<Button*> out;
    for (size_t i = 0; i < v.size();) {
        Rect first = rectOf(*v[i]);
        size_t j = i + 1;
        while (j < v.size()) {
            Rect r = rectOf(*v[j]);
            float tolerance = 0.5f * std::min(first.size.y, r.size.y);
            if (r.center().y - first.center().y > tolerance) break;
            ++j;
        }
        std::stable_sort(v.begin() + long(i), v.begin() + long(j),
                         [](Button* a, Button* b) { return rectOf(*a).center().x < rectOf(*b).center().x; });
        i = j;
    }
}

}  // namespace

std::vector<Button*> FocusNavigator::targets() {
    std::vector<Button*> out;
    for (GameObject* o : drawOrder()) {
        auto* b = o->getComponent<Button>();
        if (!b || !b->enabled() || !b->interactable || !b->focusable) continue;
        Rect r = rectOf(*b);
        if (r.size.x <= 0 || r.size.y <= 0) continue;
        // Covered buttons (behind a modal's dim layer, under another panel) cannot be reached by a press.
        Button* top = nullptr;
        hitTest(r.center(), &top);
        if (top == b) out.push_back(b);
    }
    sortReadingOrder(out);
    return out;
}

Button* FocusNavigator::validated(const std::vector<Button*>& now) {
    auto shown = [&](Button* b) { return b && std::find(now.begin(), now.end(), b) != now.end(); };
    if (Button* b = current.get(); shown(b)) return b;
    // Back from a panel a key press opened: to the button that opened it.
    forgetHidden();
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it)
        if (Button* b = it->get(); shown(b)) {
            pressed.erase(it.base(), pressed.end());
            current = b;
            return b;
        }
    // Not kept: until a key moves it, the focus follows the main action, whose priority a panel may set
    // only once it has read its state (the level selection its highest open level).
    Button* best = nullptr;
    for (Button* b : now)
        if (!best || b->focusPriority > best->focusPriority) best = b;
    return best;
}

Button* FocusNavigator::focused() {
    return validated(targets());
}

void FocusNavigator::focus(Button* button) {
    auto now = targets();
    if (std::find(now.begin(), now.end(), button) == now.end()) return;
    current = button;
    ringShown = true;
}

void FocusNavigator::move(const std::vector<Button*>& now, Key key) {
    Button* from = validated(now);
    if (!from || now.size() < 2) return;
    if (key == Key::Tab || key == Key::BackTab) {
        auto at = std::find(now.begin(), now.end(), from) - now.begin();
        long n = long(now.size());
        long next = (at + (key == Key::Tab ? 1 : n - 1)) % n;
        current = now[size_t(next)];
        return;
    }
    Vec2 dir{0, 0};
    if (key == Key::Up || key == Key::W) dir = {0, -1};
    if (key == Key::Down || key == Key::S) dir = {0, 1};
    if (key == Key::Left || key == Key::A) dir = {-1, 0};
    if (key == Key::Right || key == Key::D) dir = {1, 0};
    // The nearest button that way, measured edge to edge: the gap along the direction, plus twice the gap
    // across it (none where the two overlap side by side), so a button straight ahead wins over a nearer one
    // off to the side.
    Rect a = rectOf(*from);
    auto gap = [](float lo1, float hi1, float lo2, float hi2) {
        return std::max(0.f, std::max(lo2 - hi1, lo1 - hi2));
    };
    bool vertical = dir.y != 0;
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : now) {
        if (b == from) continue;
        Rect r = rectOf(*b);
        Vec2 d = r.center() - a.center();
        if (d.x * dir.x + d.y * dir.y <= 1) continue;  // not that way
        float along = vertical ? gap(a.min.y, a.max().y, r.min.y, r.max().y)
                               : gap(a.min.x, a.max().x, r.min.x, r.max().x);
        float across = vertical ? gap(a.min.x, a.max().x, r.min.x, r.max().x)
                                : gap(a.min.y, a.max().y, r.min.y, r.max().y);
        if (along <= 0 && across > 0) continue;  // beside it, not ahead: it lies the other way
        float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = b;
    }
    if (best) current = best;
}

void FocusNavigator::forgetHidden() {
    // A pressed button that went with its panel opened nothing over itself: it is not waited for.
    std::erase_if(pressed, [](const Weak<Button>& w) {
        Button* b = w.get();
        return !b || !b->isActiveAndEnabled();
    });
}

void FocusNavigator::dispatch(const InputState& input) {
    forgetHidden();
    if (!input.pointerPresses.empty() || (input.pointer != lastPointer && lastPointer.x >= 0))
        ringShown = false;
    lastPointer = input.pointer;

    if (suspended) return;
    bool navigate = false, press = false;
    for (Key k : input.downThisFrame) {
        navigate = navigate || isNavigation(k);
        press = press || k == Key::Enter || k == Key::Space;
    }
    if (!navigate && !press) return;
    auto now = targets();
    if (now.empty()) return;
    for (Key k : input.downThisFrame)
        if (isNavigation(k)) move(now, k);
    if (navigate) ringShown = true;
    if (press)
        if (Button* b = validated(now)) {
            std::erase_if(pressed, [b](const Weak<Button>& w) { return w.get() == b; });
            if (pressed.size() >= kRemembered) pressed.erase(pressed.begin());
            pressed.emplace_back(b);
            current = b;
            b->press();
        }
}

}  // namespace platform::ui
