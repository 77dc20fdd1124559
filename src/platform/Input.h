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
    BackTab,  // Tab with Shift held: the focus moves back
    // The rest of the keyboard that a rider may bind a control to (KeyNames.h names them all).
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    Q,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Backspace,
    Count  // not a key: how many there are
};

// A gamepad control an action can sit on: a button, a trigger or the left stick pushed one way.
enum class PadControl {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    StickLeft,
    StickRight,
    Count
};

// A game controller in the SDL layout, filled by the window: left stick steers, triggers throttle and brake.
struct GamepadInput {
    bool connected = false;
    float leftStickX = 0;          // -1..1
    float rightTrigger = 0;        // 0..1
    float leftTrigger = 0;         // 0..1
    std::set<PadControl> buttons;  // the buttons held now (triggers and the stick are the axes above)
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
    bool touchScreen = false;               // the device has a touch screen (reported by the window)
    GamepadInput gamepad;                   // the controller as the window last read it
    std::set<PadControl> padDownThisFrame;  // controller buttons that went down this frame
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
    // A controller button went down: the key it stands for in menus (GamepadButtons.h) and the riding
    // control it is (Controls.h).
    static void pressPad(PadControl control);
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
