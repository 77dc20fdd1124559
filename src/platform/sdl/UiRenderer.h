// UiRenderer: the UI pass, drawn over the 3D picture. Walks ui::drawOrder() and paints each element's Image
// (colour, rounded corners, fill amount, decoded or built-in picture), Slider and Label, scaled from the
// 1080-high reference canvas to the window. Buttons show their hover and press states as a tint.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/Font.h"
#include "platform/sdl/Painter.h"

namespace platform {
class GameObject;
}
namespace platform::ui {
class Label;
class Image;
}  // namespace platform::ui

namespace platform::sdl {

class UiRenderer {
public:
    // Extra drawing for elements that carry more than images and text (the minimap): called for each element
    // in draw order, after its own image and label, with its rectangle in window pixels; true if it drew.
    using Extension = std::function<bool(GameObject& element, const ui::Rect& pixels, Painter& painter)>;

    bool init();
    void draw(int width, int height);
    void addExtension(Extension e) { extensions.push_back(std::move(e)); }

    Painter& painter() { return paint; }
    Font& font() { return typeface; }

    // Lays out and draws text in a pixel rectangle (also used by extensions). With `fitDownTo` set, text that
    // overflows the rectangle shrinks step by step, down to that size at the least.
    void text(const std::string& s, const ui::Rect& r, float pixelSize, const Color& color, int alignment,
              bool bold, float fitDownTo = 0);
    // Width in pixels of one line of text.
    float measure(const std::string& s, int px, bool bold);

private:
    void drawImage(GameObject& o, const ui::Image& img, const ui::Rect& r, float scale);
    void drawLabel(const ui::Label& l, const ui::Rect& r, float scale);
    // The keyboard focus border, drawn just before the focused element.
    void focusRing(GameObject& o, const ui::Rect& r, float scale);

    Painter paint;
    Font typeface;
    std::vector<Extension> extensions;
};

}  // namespace platform::sdl
