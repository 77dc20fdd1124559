// Input: the state of keys, pointer and gamepad for this frame, written by the window backend (or a script)
// before the update pass and read by components.
#pragma once

#include <set>
#include <vector>

#include "platform/Math.h"

namespace platform {

enum class Key {
    Escape,  // the back key: Escape on a keyboard, Back/B on a gamepad
    Enter,
    Space,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    R,
    P,
    F11,
    Tab,
    BackTab  // Tab with Shift held: the focus moves back
};

// The kind of device the player drove or pressed with last.
enum class InputDevice { None, Keyboard, Touch, Gamepad };

struct InputState {
    std::set<Key> held;
    std::set<Key> downThisFrame;
    std::vector<Vec2> pointerPresses;  // presses this frame, in reference UI coordinates (1920x1080, y down)
    Vec2 pointer{-1, -1};              // pointer position in reference UI coordinates
    bool pointerHeld = false;
    // Every pointer held down now (each thumb on a touch screen), reference UI coordinates; `pointer` counts
    // as held too while `pointerHeld`.
    std::vector<Vec2> heldPointers;
    InputDevice lastDevice = InputDevice::None;
    bool touchScreen = false;  // the device has a touch screen (reported by the window)
};

class Input {
public:
    static bool getKeyDown(Key key);  // went down in this frame
    static bool getKey(Key key);      // is held
    // The back key went down this frame.
    static bool backPressed() { return getKeyDown(Key::Escape); }
    // The back key went down this frame and no panel or scene handler took it (platform/BackKey.h).
    static bool backUnhandled();
    static Vec2 pointerPosition();
    static bool pointerHeld();

    // Writers (window backend, script driver, tests). A key pressed now counts as down in the next update
    // pass.
    static void pressKey(Key key);
    static void setKey(Key key, bool held);
    static void pressPointer(Vec2 referencePoint);
    static void movePointer(Vec2 referencePoint, bool held);
    static void setHeldPointers(std::vector<Vec2> referencePoints);
    // The device the player used last: a key or gamepad control that drives, or a finger on the screen.
    static InputDevice lastDevice();
    static void setLastDevice(InputDevice device);
    static bool touchScreen();
    static void setTouchScreen(bool present);
};

}  // namespace platform
