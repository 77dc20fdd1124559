// Accessibility: how the player wants the game shown, owned by the engine (`engine().accessibility()`), set
// by the game's options and read where it applies (the UI pass scales text, the cut-scene camera holds
// still, the window follows the wanted window mode, the minimap and the guides pick their palette).
#pragma once

namespace platform {

struct Accessibility {
    static constexpr float kMinTextScale = 0.8f, kMaxTextScale = 1.5f;

    float textScale = 1;         // every label's size; a label that would overflow its box shrinks back
    bool reducedMotion = false;  // cameras hold a still shot instead of orbiting and zooming
    bool fullscreen = false;     // the window mode the player chose (the window follows it when it changes)
    bool subtitles = true;       // spoken lines are shown as text (SubtitleView)
    float subtitleScale = 1;     // the subtitles' size, on top of the text scale
    bool highContrast = false;   // markers and the route in a palette of strong colours with dark outlines
};

}  // namespace platform
