/*
 * Looks for whatever would hide an element, in a fixed order: its own state, then ads, then
 * elements drawn after it. The first cause found is returned as text, so later ones go
 * unmentioned. Obstruction is judged at five sample points, and by what is drawn there, not by
 * what would take a pointer press.
 */
#include "platform/ui/UiCoverage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace platform::ui {

namespace {

// The root counts as inside itself.
bool inside(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Whether an element puts anything on the screen over its rectangle.
bool draws(const GameObject& o) {
    if (auto* img = o.getComponent<Image>(); img && img->enabled() && img->color.a > 0.01f) return true;
    if (auto* l = o.getComponent<Label>(); l && l->enabled() && !l->text.empty() && l->color.a > 0.01f)
        return true;
    return false;
}

}  // namespace

std::string coverageProblem(const GameObject& element) {
    if (!element.activeInHierarchy()) return "hidden";
    auto* rt = element.getComponent<RectTransform>();
    if (!rt) return "not a UI element";
    Rect r = rt->rect();
    if (r.size.x <= 0 || r.size.y <= 0) return "of no size";
    // For a 200x100 element the corner points lie 20 and 10 units in, so a neighbour overlapping
    // its right edge by 15 units is not reported.
    Vec2 in = r.size * 0.1f;
    const std::array<std::pair<const char*, Vec2>, 5> points{
        {{"centre", r.center()},
         {"top-left corner", r.min + in},
         {"top-right corner", {r.max().x - in.x, r.min.y + in.y}},
         {"bottom-left corner", {r.min.x + in.x, r.max().y - in.y}},
         {"bottom-right corner", r.max() - in}}};

    // Ads draw over the whole UI.
    AdNetwork& ads = *services().ads;
    AdDisplay shown = ads.display();
    if (shown.fullScreen != AdDisplay::FullScreen::None) return "under a full-screen ad";
    if (shown.bannerVisible) {
        Vec2 canvas = Canvas::size();
        AdArea a = ads.bannerArea(canvas.x, canvas.y);
        // A visible banner may still report an empty area; its strip is then worked out from the
        // canvas size and the banner's position.
        if (a.empty()) a = AdNetwork::smartBannerArea(canvas.x, canvas.y, shown.bannerPosition);
        Rect banner{{a.x, a.y}, {a.width, a.height}};
        for (auto& [where, p] : points)
            if (banner.contains(p)) return std::string("under the banner ad at its ") + where;
    }

    std::vector<GameObject*> order = drawOrder();
    auto self = std::find(order.begin(), order.end(), &element);
    if (self == order.end()) return "not on a canvas";
    // Draw order runs back to front, so only what follows the element can lie over it. Its own
    // descendants follow it too, and are skipped as part of it.
    for (auto it = self + 1; it != order.end(); ++it) {
        const GameObject* o = *it;
        if (inside(o, element) || !draws(*o)) continue;
        auto* ort = o->getComponent<RectTransform>();
        if (!ort) continue;
        Rect cover = ort->rect();
        for (auto& [where, p] : points)
            if (cover.contains(p)) return "covered by " + o->name + " at its " + where;
    }
    return {};
}

}  // namespace platform::ui
