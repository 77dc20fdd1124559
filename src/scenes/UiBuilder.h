// Small helpers for building UI in scene code: a canvas, panels, labels, buttons, sliders, each a named
// object with a RectTransform. Positions are reference pixels (1080 high, y down) relative to the parent's
// rectangle.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace scenes::ui {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// Anchor points of the parent rectangle.
inline constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kCenter{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};

GameObject* canvas(Scene& scene, const std::string& name, int sortOrder = 0);
// An object with a RectTransform placed at `anchor` (position offset, size), no visuals.
GameObject* node(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                 Vec2 size);
// A full-parent object (stretched, with an inset).
GameObject* fill(Scene& scene, GameObject* parent, const std::string& name, float inset = 0);
// A coloured panel.
GameObject* panel(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                  Vec2 size, Color color, float cornerRadius = 18);
platform::ui::Label* label(Scene& scene, GameObject* parent, const std::string& name, const std::string& text,
                           Vec2 anchor, Vec2 position, Vec2 size, float fontSize = 40,
                           Color color = Color::rgb(1, 1, 1));
// A button with a coloured background and a caption (an empty caption adds no label).
platform::ui::Button* button(Scene& scene, GameObject* parent, const std::string& name,
                             const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size,
                             Color color = Color::rgb(0.96f, 0.62f, 0.1f), float fontSize = 40);
platform::ui::Slider* slider(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor,
                             Vec2 position, Vec2 size);

}  // namespace scenes::ui
