#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

Rect SafeArea::current(float margin) {
    Vec2 canvas = Canvas::size();
    Rect safe{{0, 0}, canvas};
    if (!Engine::exists()) return safe;
    AdArea a = services().ads->bannerArea(canvas.x, canvas.y);
    if (a.empty()) return safe;
    // A strip along the top edge pushes the HUD down; one along the bottom edge pulls it up.
    float top = 0, bottom = canvas.y;
    if (a.y + a.height * 0.5f < canvas.y * 0.5f)
        top = std::min(canvas.y, a.y + a.height + margin);
    else
        bottom = std::max(0.f, a.y - margin);
    return {{0, top}, {canvas.x, std::max(0.f, bottom - top)}};
}

void SafeArea::apply() {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) rt = gameObject().addComponent<RectTransform>();
    // As insets from the full canvas, so a change of window size between two frames keeps the layout whole.
    Rect safe = current(margin);
    float bottomInset = Canvas::size().y - safe.max().y;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {0, safe.min.y};
    rt->sizeDelta = {0, -(safe.min.y + bottomInset)};
}

}  // namespace platform::ui
