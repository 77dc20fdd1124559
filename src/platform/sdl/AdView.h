// AdView: how the simulated ad network's ads look in the window: the banner strip at the top (or bottom), the
// full-screen interstitial and the rewarded video with its countdown, each with the close button the network
// offers. While a full-screen ad is up it takes every press, as a real ad's activity would.
#pragma once

#include "platform/AdNetwork.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

namespace platform::render {
class UiRenderer;
}

namespace platform::sdl {

using render::UiRenderer;

class AdView {
public:
    // Draws what the running engine's ad network shows (window pixels).
    void draw(UiRenderer& ui, int width, int height);
    // A press at a canvas point; true if an ad used it (the game does not see it then).
    bool press(Vec2 canvasPoint);

    // Layout in canvas units, shared by drawing and pressing.
    static ui::Rect bannerRect(const AdDisplay& d);
    static ui::Rect closeRect();
};

}  // namespace platform::sdl
