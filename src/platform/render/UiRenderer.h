// UiRenderer: the UI pass, drawn over the 3D picture. Walks ui::drawOrder() and paints each element's Image
// (colour, rounded corners, fill amount, decoded or built-in picture), Slider and Label, scaled from the
// 1080-high reference canvas to the window, into one UiList for a backend. Buttons show their hover and press
// states as a tint. Needs no graphics API: the null backend takes its list in tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Painter.h"
#include "platform/render/UiAtlas.h"

namespace platform {
class GameObject;
}
namespace platform::ui {
class Label;
class Image;
}  // namespace platform::ui

namespace platform::render {

class UiRenderer {
public:
    // Extra drawing for elements that carry more than images and text (the minimap): called for each element
    // in draw order, after its own image and label, with its rectangle in window pixels; true if it drew.
    using Extension = std::function<bool(GameObject& element, const ui::Rect& pixels, Painter& painter)>;

    // Something drawn over the whole UI (the ad network's views), after the walk.
    using Overlay = std::function<void(UiRenderer& ui, int width, int height)>;

    UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Loads the font; false if there is none (text is then not drawn, the rest is).
    bool init();
    // The running engine's UI for a framebuffer of this size, then the overlays.
    const UiList& draw(int width, int height);
    void addExtension(Extension e) { extensions.push_back(std::move(e)); }
    void addOverlay(Overlay o) { overlays.push_back(std::move(o)); }

    Painter& painter() { return paint; }
    Font& font() { return typeface; }

    // Lays out and draws text in a pixel rectangle (also used by extensions). With `fitDownTo` set, text that
    // overflows the rectangle shrinks step by step, down to that size at the least. Returns the bounds of the
    // glyphs drawn (empty when none were).
    ui::Rect text(const std::string& s, const ui::Rect& r, float pixelSize, const Color& color, int alignment,
                  bool bold, float fitDownTo = 0);

    // Every label of the last drawn frame: its box and where its glyphs went (window pixels), so tests can
    // tell text that leaves its box, panel or button from text that stays inside.
    struct DrawnLabel {
        const GameObject* object;
        ui::Rect box, glyphs;
    };
    const std::vector<DrawnLabel>& drawnLabels() const { return labels; }
    // Width in pixels of one line of text.
    float measure(const std::string& s, int px, bool bold);

private:
    void drawImage(GameObject& o, const ui::Image& img, const ui::Rect& r, float scale);
    void drawLabel(const GameObject& o, const ui::Label& l, const ui::Rect& r, float scale);
    // The keyboard focus border, drawn just before the focused element.
    void focusRing(GameObject& o, const ui::Rect& r, float scale);

    UiAtlas atlas;
    Painter paint{atlas};
    Font typeface{atlas};
    std::vector<Extension> extensions;
    std::vector<Overlay> overlays;
    std::vector<DrawnLabel> labels;
};

}  // namespace platform::render
