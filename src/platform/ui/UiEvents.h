// UI input routing: pointer presses to the topmost element under them, and presses by object name for
// scripts.
#pragma once

#include <string>
#include <vector>

#include "platform/Input.h"

namespace platform {
class GameObject;
}

namespace platform::ui {

class Button;

// Sends this frame's pointer presses to the topmost raycast target under each; presses it if it is a button.
void dispatchPointerPresses(const InputState& input);
// Marks the button under each held pointer (the topmost target, as for presses) as held for this frame.
void updateHeldButtons(const InputState& input);
// The topmost raycast target at a canvas point, or nullptr; `button` is set when it is (inside) a button.
GameObject* hitTest(Vec2 canvasPoint, Button** button = nullptr);
// Presses the button on the active object with this name. False if there is no such active object or button.
bool clickByName(const std::string& name);
// Every UI object in draw order (canvas by canvas, depth first), active ones only.
std::vector<GameObject*> drawOrder();

}  // namespace platform::ui
