/*
 * Turns the UI's objects into one frame's UiList. draw() walks them in drawing order, scales each
 * rectangle to pixels and adds focus ring, image, slider, label and extensions in that order, so
 * later parts lie over earlier ones; overlays come after all objects. text() wraps, shrinks and
 * aligns a string and returns the box its glyphs cover, which drawLabel() records in labels until
 * the next draw. Until init() has loaded the typeface text() draws nothing, though shapes still
 * appear.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Icons.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvents.h"

namespace platform::render {

namespace {

constexpr float kLeastShrink = 0.75f;

ui::Rect toPixels(const ui::Rect& r, float scale) {
    return {r.min * scale, r.size * scale};
}

}  // namespace

UiRenderer::UiRenderer() = default;

bool UiRenderer::init() {
    return typeface.load();
}

// Adds up advances and kerning the same way text() moves its pen, so wrapping and alignment agree
// with what is drawn. A prev of 0 means there is no pair to kern yet.
float UiRenderer::measure(const std::string& s, int px, bool bold) {
    float w = 0;
    std::uint32_t prev = 0;
    for (std::uint32_t cp : Font::decode(s)) {
        if (prev) w += typeface.kerning(bold, px, prev, cp);
        w += typeface.advance(bold, px, cp);
        prev = cp;
    }
    return w;
}

ui::Rect UiRenderer::text(const std::string& s, const ui::Rect& r, float pixelSize, const Color& color,
                          int alignment, bool bold, float fitDownTo) {
    if (!typeface.loaded() || s.empty() || color.a <= 0) return {};
    int px = std::max(1, int(std::lround(pixelSize)));
    // Break into lines: explicit newlines, then words wrapped to the rectangle's width.
    std::vector<std::string> lines;
    auto layout = [&] {
        lines.clear();
        float widest = 0;
        std::istringstream paragraphs(s);
        std::string para;
        // Blank lines count: "A", an empty line and "B" give three lines, and the empty one takes
        // its full height.
        while (std::getline(paragraphs, para)) {
            std::istringstream words(para);
            std::string word, line;
            // Reading by words drops leading spaces and turns runs of them into one.
            while (words >> word) {
                std::string candidate = line.empty() ? word : line + " " + word;
                // A word wider than the box is not split but gets a line to itself; the width
                // returned then exceeds the box, which makes the loop below shrink the text.
                if (!line.empty() && measure(candidate, px, bold) > r.size.x) {
                    widest = std::max(widest, measure(line, px, bold));
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
            }
            widest = std::max(widest, measure(line, px, bold));
            lines.push_back(line);
        }
        return widest;
    };
    // Text that overflows its box shrinks step by step until it fits, never below `fitDownTo`. A caption that
    // is one line at that size stays one line: it shrinks rather than breaks.
    int floor = std::max(1, int(std::lround(fitDownTo)));
    size_t mostLines = std::numeric_limits<size_t>::max();
    if (fitDownTo > 0 && px > floor) {
        // layout() reads px by reference, so swapping the two lays the text out at the smallest
        // size allowed; the second swap restores both.
        std::swap(px, floor);
        layout();
        if (lines.size() == 1) mostLines = 1;
        std::swap(px, floor);
    }
    float widest = layout();
    // With fitDownTo at 0 the text keeps its size and may overflow. Otherwise it shrinks while it
    // is too wide, too tall or has more lines than allowed.
    while (fitDownTo > 0 && px > floor &&
           (widest > r.size.x || lines.size() > mostLines ||
            typeface.metrics(bold, px).lineHeight() * float(lines.size()) > r.size.y)) {
        // Truncation makes each step lower px by at least one (20 gives 18, 2 gives 1), so the
        // loop must end, at the floor at the latest.
        px = std::max(floor, int(float(px) * 0.94f));
        widest = layout();
    }
    Font::Metrics m = typeface.metrics(bold, px);
    float lh = m.lineHeight();
    float total = lh * float(lines.size());
    // For example, 5 gives column 2 and row 1: right-aligned, halfway down.
    int col = alignment % 3, row = alignment / 3;  // Align: TopLeft .. BottomRight, row-major
    float y = row == 0 ? r.min.y : row == 1 ? r.min.y + (r.size.y - total) * 0.5f : r.max().y - total;
    // Inverted extremes, so the first glyph sets both corners. If none is drawn they stay
    // inverted, and the return below yields an empty rectangle.
    Vec2 inkMin(std::numeric_limits<float>::max()), inkMax(std::numeric_limits<float>::lowest());
    for (const std::string& line : lines) {
        float w = measure(line, px, bold);
        float x = col == 0 ? r.min.x : col == 1 ? r.min.x + (r.size.x - w) * 0.5f : r.max().x - w;
        // Baseline and pen start on whole pixels, but y keeps its fraction, so rounding errors do
        // not add up from line to line.
        float baseline = std::round(y + m.ascent);
        float pen = std::round(x);
        std::uint32_t prev = 0;
        for (std::uint32_t cp : Font::decode(line)) {
            if (prev) pen += typeface.kerning(bold, px, prev, cp);
            const Font::Glyph& g = typeface.glyph(bold, px, cp);
            // A glyph without ink, such as a space, gets no quad but still moves the pen.
            if (g.size.x > 0) {
                Vec2 at{std::round(pen + g.offset.x), baseline + g.offset.y};
                paint.glyph({at, g.size}, g.uv0, g.uv1, color);
                inkMin = glm::min(inkMin, at);
                inkMax = glm::max(inkMax, at + g.size);
            }
            pen += g.advance;
            prev = cp;
        }
        y += lh;
    }
    return inkMin.x <= inkMax.x ? ui::Rect{inkMin, inkMax - inkMin} : ui::Rect{};
}

void UiRenderer::drawImage(GameObject& o, const ui::Image& img, const ui::Rect& r, float scale) {
    Color c = img.color;
    if (auto* b = o.getComponent<ui::Button>(); b && b->enabled()) {
        // The first match wins: a button that is not interactable looks dimmed even while hovered
        // or pressed. Clamping matters for the hover tint, where 0.9 times 1.15 would pass 1.
        if (!b->interactable)
            c = c.scaled(0.6f).clamped();
        else if (b->pressedVisual)
            c = c.scaled(0.75f).clamped();
        else if (b->hovered)
            c = c.scaled(1.15f).clamped();
    }
    float fill = std::clamp(img.fillAmount, 0.f, 1.f);
    if (fill <= 0 || c.a <= 0) return;
    ui::Rect shown = r;
    if (img.picture && img.picture->pixels) {
        const ui::Pixels& px = *img.picture->pixels;
        if (img.preserveAspect && px.width > 0 && px.height > 0) {
            // The smaller ratio fits both ways: a 64 x 64 picture in a 100 x 50 box gets k = 0.78
            // and is drawn 50 x 50, centred.
            float k = std::min(r.size.x / px.width, r.size.y / px.height);
            Vec2 size{px.width * k, px.height * k};
            shown = {r.center() - size * 0.5f, size};
        }
        // Quad and texture range are cut by the same fraction, so a half-filled picture shows its
        // left half unsqueezed.
        ui::Rect part{shown.min, {shown.size.x * fill, shown.size.y}};
        paint.picture(part, img.picture->pixels, {0, 0}, {fill, 1}, c);
        return;
    }
    // Icons and plain shapes are clipped rather than narrowed, so their proportions and corners do
    // not change with the fill. The clip must be cleared below, or it would cut whatever is drawn
    // next.
    if (fill < 1) paint.setClip({r.min, {r.size.x * fill, r.size.y}});
    if (img.picture) {
        if (!Icons::draw(paint, img.picture->name, r, c)) {
            // A picture we do not know: a rounded tile with its initial, so the element is still visible.
            paint.rect(r, c, std::min(r.size.x, r.size.y) * 0.2f);
            if (!img.picture->name.empty())
                text(img.picture->name.substr(0, 1), r, std::min(r.size.x, r.size.y) * 0.6f,
                     Color::rgb(0, 0, 0, 0.6f * c.a), int(ui::Align::Center), true);
        }
    } else {
        paint.rect(r, c, img.cornerRadius * scale);
    }
    if (fill < 1) paint.clearClip();
}

void UiRenderer::focusRing(GameObject& o, const ui::Rect& r, float scale) {
    // Drawn under the focused button, so it shows as a border: white inside, dark outside, readable on any
    // backdrop and by its shape, not its colour alone.
    auto* img = o.getComponent<ui::Image>();
    float radius = img ? img->cornerRadius * scale : 0;
    auto grown = [&](float by) { return ui::Rect{r.min - Vec2(by), r.size + Vec2(2 * by)}; };
    // The dark shape goes first and the white one covers its middle, leaving a dark band 5 units
    // wide around 9 of white. The radii grow by the same amounts, which keeps the corners
    // concentric.
    paint.rect(grown(14 * scale), Color::rgb(0.02f, 0.03f, 0.06f, 0.9f), radius + 14 * scale);
    paint.rect(grown(9 * scale), Color::rgb(1, 1, 1), radius + 9 * scale);
}

void UiRenderer::drawLabel(const GameObject& o, const ui::Label& l, const ui::Rect& r, float scale) {
    float textScale = Engine::current().accessibility().textScale;
    // At fontSize 20 and scale 2 this is 40 pixels. A textScale of 1.5 starts at 60 and may shrink
    // to 30; 0.8 starts at 32 and may shrink to 24.
    float designed = l.fontSize * scale;
    // Text that does not fit its box shrinks: larger text back to the size it was designed at, and any text,
    // as a last resort, to three quarters of the smaller of the two, so it does not spill over its panel.
    ui::Rect glyphs = text(l.text, r, designed * textScale, l.color, int(l.alignment), l.bold,
                           designed * std::min(1.f, textScale) * kLeastShrink);
    // A label that drew no glyphs is left out. The entry holds a plain pointer to the object and
    // does not keep it alive.
    if (glyphs.size.x > 0) labels.push_back({&o, r, glyphs});
}

const UiList& UiRenderer::draw(int width, int height) {
    paint.begin(width, height);
    // Cleared here rather than at the end, so the last frame's labels can be read between draws.
    labels.clear();
    float scale = ui::Canvas::scale();
    ui::FocusNavigator& nav = Engine::current().focus();
    GameObject* ringed = nullptr;
    if (nav.ringVisible())
        if (ui::Button* b = nav.focused()) ringed = &b->gameObject();
    for (GameObject* o : ui::drawOrder()) {
        auto* rt = o->getComponent<ui::RectTransform>();
        if (!rt) continue;
        // Rectangles come in canvas units; from here on everything is in window pixels.
        ui::Rect r = toPixels(rt->rect(), scale);
        // Drawn at the object's own turn, so the ring covers earlier objects while the button's
        // image covers the ring.
        if (o == ringed) focusRing(*o, r, scale);
        if (auto* img = o->getComponent<ui::Image>(); img && img->enabled()) drawImage(*o, *img, r, scale);
        if (auto* s = o->getComponent<ui::Slider>(); s && s->enabled()) {
            float radius = r.size.y * 0.5f;
            paint.rect(r, s->backColor, radius);
            // The fill is never narrower than the bar is high, so its round ends keep their shape:
            // 1% of a 200 x 20 bar is drawn 20 wide, not 2. At zero nothing is drawn.
            if (s->value() > 0)
                paint.rect({r.min, {std::max(r.size.y, r.size.x * s->value()), r.size.y}}, s->fillColor,
                           radius);
        }
        if (auto* l = o->getComponent<ui::Label>(); l && l->enabled()) drawLabel(*o, *l, r, scale);
        // Extensions see each object that has a RectTransform, even one with no image, slider or
        // label.
        for (auto& ext : extensions) ext(*o, r, paint);
    }
    // Overlays must add their quads before end() closes the list.
    for (auto& overlay : overlays) overlay(*this, width, height);
    return paint.end();
}

}  // namespace platform::render
