/*
 * Keeps one window size shared by every canvas; at 1280x720, size() gives 1920x1080 units and
 * scale() about 0.667.
 */
#include "platform/ui/Canvas.h"

namespace platform::ui {

namespace {
Vec2 screen{kReferenceWidth, kReferenceHeight};
}

void Canvas::setScreenSize(int width, int height) {
    // A zero height would make size() divide by zero.
    if (width > 0 && height > 0) screen = {float(width), float(height)};
}
Vec2 Canvas::screenSize() {
    return screen;
}
Vec2 Canvas::size() {
    return {kReferenceHeight * screen.x / screen.y, kReferenceHeight};
}
float Canvas::scale() {
    return screen.y / kReferenceHeight;
}

}  // namespace platform::ui
