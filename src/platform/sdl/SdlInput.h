// SdlInput: turns SDL events into the engine's input state. Keyboard keys go to Input (Escape and the Android
// back key are the back key), mouse and touch presses go to Input::pressPointer in reference canvas units, a
// game controller (A presses the focused button, B/Back is the back key, D-pad and left stick move the focus,
// triggers throttle and brake, left stick steers) goes to the motorbike. Buttons under the pointer get their
// hover and press looks; every held pointer is reported to the engine (held buttons, the driving buttons of
// Controlls). Losing the window's focus during a mission pauses it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Weak.h"
#include "platform/bike/RiderInput.h"

union SDL_Event;

namespace platform::ui {
class Button;
}

namespace platform::sdl {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window size in points and drawable size in pixels (they differ on high-density screens).
    void setWindowSize(Vec2 points, Vec2 pixels);
    void handle(const SDL_Event& event);
    // Once per drawn frame after the events: hover looks, held driving buttons, the gamepad's axes.
    void refresh();

    // Where a press at window points lands on the reference canvas.
    Vec2 toCanvas(Vec2 windowPoint) const;
    // A full-screen ad takes presses first; set by the window (returns true when it used the press).
    std::function<bool(Vec2 canvasPoint)> pressFilter;

    const GamepadInput& gamepad() const { return pad; }

private:
    void press(Vec2 canvasPoint);
    static bool drives(Key key);
    void openController(int index);
    void pauseOnFocusLoss();
    void navigateWithStick(float x, float y);

    Vec2 points{1280, 720}, pixels{1280, 720};
    bool mouseHeld = false;
    Vec2 mouse{-1, -1};
    std::map<long long, Vec2> fingers;  // held touches, canvas units
    void* controller = nullptr;         // SDL_GameController*
    GamepadInput pad;
    int stickDir = -1;  // the direction the left stick last pressed (up, down, left, right), -1 at rest
    std::vector<Weak<ui::Button>> lookedAt;  // buttons given a hover or press look this frame
};

}  // namespace platform::sdl
