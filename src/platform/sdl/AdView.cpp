/*
 * Paints the ad network's current display state over the UI and turns presses on it into calls
 * back to the network. Drawing and pressing both read that state afresh and share the same layout
 * functions, so a hit area matches what is on screen. Layout is in canvas units: drawing
 * multiplies it by the canvas scale to get window pixels, while a press is tested unscaled. A
 * full-screen ad takes precedence over the banner in both paths.
 */
#include "platform/sdl/AdView.h"

#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/adsdk/SimulatedAdNetwork.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace platform::sdl {

namespace {

ui::Rect scaled(const ui::Rect& r, float s) {
    return {r.min * s, r.size * s};
}
constexpr int kCenter = int(ui::Align::Center);

}  // namespace

ui::Rect AdView::bannerRect(const AdDisplay& d) {
    Vec2 canvas = ui::Canvas::size();
    // The network says where its banner goes; one that shows a banner without saying gets the usual strip.
    AdArea a = Engine::exists() ? services().ads->bannerArea(canvas.x, canvas.y) : AdArea{};
    // Also the path taken when no engine exists, since the area is then left default.
    if (a.empty()) a = AdNetwork::smartBannerArea(canvas.x, canvas.y, d.bannerPosition);
    return {{a.x, a.y}, {a.width, a.height}};
}

// Anchored to the right edge: on a canvas 1920 wide it spans x 1770 to 1880, leaving a margin of
// 40.
ui::Rect AdView::closeRect() {
    Vec2 canvas = ui::Canvas::size();
    return {{canvas.x - 150, 30}, {110, 110}};
}

void AdView::draw(UiRenderer& ui, int width, int height) {
    if (!Engine::exists()) return;
    AdDisplay d = services().ads->display();
    float s = ui::Canvas::scale();
    render::Painter& p = ui.painter();
    if (d.bannerVisible && d.fullScreen == AdDisplay::FullScreen::None) {
        ui::Rect r = scaled(bannerRect(d), s);
        p.rect(r, Color::rgb(0.98f, 0.98f, 0.96f), 6 * s);
        // A square inset by 8 units on each side: a banner 100 high gets one of 84.
        p.rect({r.min + Vec2(8 * s), {r.size.y - 16 * s, r.size.y - 16 * s}}, Color::rgb(0.2f, 0.55f, 0.95f),
               14 * s);
        p.rect({{r.max().x - 64 * s, r.min.y}, {64 * s, 34 * s}}, Color::rgb(0.95f, 0.75f, 0.1f), 4 * s);
        ui.text("Ad", {{r.max().x - 64 * s, r.min.y}, {64 * s, 34 * s}}, 24 * s, Color::rgb(0, 0, 0), kCenter,
                true);
        // Starts past the square and ends 70 units before the right edge, which clears the 64-wide
        // tag.
        ui::Rect textArea{{r.min.x + r.size.y, r.min.y}, {r.size.x - r.size.y - 70 * s, r.size.y}};
        ui.text("Test banner: play more games!", textArea, 38 * s, Color::rgb(0.1f, 0.1f, 0.15f), kCenter,
                true);
    }
    if (d.fullScreen != AdDisplay::FullScreen::None) {
        ui::Rect all{{0, 0}, {float(width), float(height)}};
        bool rewarded = d.fullScreen == AdDisplay::FullScreen::Rewarded;
        p.rect(all, rewarded ? Color::rgb(0.08f, 0.1f, 0.2f) : Color::rgb(0.1f, 0.12f, 0.1f));
        ui::Rect card{{width * 0.2f, height * 0.2f}, {width * 0.6f, height * 0.55f}};
        p.rect(card, rewarded ? Color::rgb(0.25f, 0.3f, 0.6f) : Color::rgb(0.2f, 0.5f, 0.3f), 30 * s);
        ui.text(rewarded ? "Rewarded video" : "Test interstitial",
                {card.min, {card.size.x, card.size.y * 0.5f}}, 90 * s, Color::rgb(1, 1, 1), kCenter, true);
        if (rewarded) {
            // A video of zero length counts as fully watched, which also avoids dividing by zero.
            float frac = d.videoSeconds > 0 ? float(std::min(1.0, d.watchedSeconds / d.videoSeconds)) : 1.f;
            ui::Rect bar{{card.min.x + 60 * s, card.min.y + card.size.y * 0.62f},
                         {card.size.x - 120 * s, 30 * s}};
            p.rect(bar, Color::rgb(0.1f, 0.1f, 0.15f), 15 * s);
            // Never narrower than it is high, so the rounded ends keep their shape when little has
            // been watched.
            p.rect({bar.min, {std::max(bar.size.y, bar.size.x * frac), bar.size.y}},
                   Color::rgb(1, 0.8f, 0.2f), 15 * s);
            // Remaining time is rounded up: 4.2 seconds left reads as 5.
            char line[64];
            if (d.rewardGranted)
                std::snprintf(line, sizeof line, "Reward earned");
            else
                std::snprintf(line, sizeof line, "Reward in %d s",
                              int(std::ceil(d.videoSeconds - d.watchedSeconds)));
            ui.text(line, {{card.min.x, bar.max().y + 10 * s}, {card.size.x, 80 * s}}, 50 * s,
                    Color::rgb(1, 1, 1), kCenter, false);
        }
        if (d.closable) {
            ui::Rect c = scaled(closeRect(), s);
            p.disc(c.center(), c.size.x * 0.5f, Color::rgb(0, 0, 0, 0.6f));
            // Half the cross's extent: 24.2 units for a button 110 wide, well inside its radius of
            // 55.
            float k = c.size.x * 0.22f;
            p.line(c.center() - Vec2(k), c.center() + Vec2(k), 10 * s, Color::rgb(1, 1, 1));
            p.line(c.center() + Vec2(-k, k), c.center() + Vec2(k, -k), 10 * s, Color::rgb(1, 1, 1));
        }
    }
}

bool AdView::press(Vec2 at) {
    if (!Engine::exists()) return false;
    AdNetwork& ads = *services().ads;
    AdDisplay d = ads.display();
    if (d.fullScreen != AdDisplay::FullScreen::None) {
        // The press is used up even when it misses the button or closing is not yet offered.
        if (d.closable && closeRect().contains(at)) ads.pressClose();
        return true;
    }
    if (d.bannerVisible && bannerRect(d).contains(at)) {
        // With another kind of network the press is still kept from the game, but nothing is
        // reported here.
        if (auto* sim = dynamic_cast<adsdk::SimulatedAdNetwork*>(&ads)) sim->pressBanner();
        return true;
    }
    return false;
}

}  // namespace platform::sdl
