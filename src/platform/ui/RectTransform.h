// RectTransform: where a UI element sits, laid out against its parent's rectangle the way anchors work in
// most UI toolkits. Units are reference pixels of a 1080-high canvas (1920 wide at 16:9), origin top-left, y
// down; the canvas grows or shrinks in width with the window's aspect, so anchored elements follow the screen
// edges.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform::ui {

struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // (0,0) top-left of the parent, (1,1) bottom-right
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot's offset from the anchor point, y down
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span

    // Stretch over the whole parent (with an inset on every side).
    RectTransform& fill(float inset = 0);
    // Fixed size at an anchor point of the parent: anchor and pivot both `anchor`.
    RectTransform& place(Vec2 anchor, Vec2 position, Vec2 size);

    // The element's rectangle in canvas units.
    Rect rect() const;
};

}  // namespace platform::ui
