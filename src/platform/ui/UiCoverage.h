// UiCoverage: whether a UI element can be seen whole, worked out from the layout alone (no pixels), so it
// holds headless as in the window. An element is uncovered when it is shown and neither an element drawn
// after it (outside its own subtree: a visible image or a label with text) nor an ad the network shows (the
// banner's strip, a full-screen ad) lies over its centre or over its corners inset by a tenth of its size.
#pragma once

#include <string>

namespace platform {
class GameObject;
}

namespace platform::ui {

// Empty when `element` is uncovered; otherwise what is wrong, for a message ("hidden", "covered by X at the
// top-left corner", "under the banner ad at its centre").
std::string coverageProblem(const GameObject& element);

}  // namespace platform::ui
