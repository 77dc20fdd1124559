/*
 * Resolves anchors, pivot and size against the parent's rectangle, recursively up to the canvas,
 * and caches nothing, so a moved parent or resized window shows in the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

RectTransform& RectTransform::fill(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // Negative because sizeDelta adds to the anchors' span: an inset of 20 in a 400-wide parent
    // gives a width of 360 starting at 20.
    sizeDelta = {-2 * inset, -2 * inset};
    return *this;
}

RectTransform& RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

Rect RectTransform::rect() const {
    // Also used under a parent that has no RectTransform.
    Rect parentRect{{0, 0}, Canvas::size()};
    if (GameObject* p = gameObject().parent())
        if (auto* prt = p->getComponent<RectTransform>()) parentRect = prt->rect();
    Vec2 aMin = parentRect.min + anchorMin * parentRect.size;
    Vec2 aMax = parentRect.min + anchorMax * parentRect.size;
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    return {pivotPos - size * pivot, size};
}

}  // namespace platform::ui
