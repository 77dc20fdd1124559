// Icons: the built-in pictures that scenes name (ui::Picture::named): toggle icons for music, sound and
// vibration, the lock of a closed level, driving arrows and the usual button symbols, drawn with Painter
// shapes in the Image's colour so they are sharp at any size. "<name>_off" draws the "_on" symbol dimmed and
// struck through.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace platform::render {

class Icons {
public:
    // Draws the named icon into `r`; false if the name is not one we know (the caller draws a fallback).
    static bool draw(Painter& painter, const std::string& name, const ui::Rect& r, const Color& color);
    // Every name draw() knows.
    static const std::vector<std::string>& names();
};

}  // namespace platform::render
