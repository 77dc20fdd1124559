/*
 * Translates SDL keyboard, mouse, touch, controller and focus events into the engine's own keys,
 * pointers and pad state. Events pass one at a time through handle, which sends key and pointer
 * changes straight to Input and keeps the mouse, the fingers down and the pad's buttons as
 * members. refresh works on that kept state: it marks the buttons under the pointers, passes on
 * the held pointers, polls the sticks and triggers, and copies the pad to the engine and the
 * current bike. It undoes the looks set by its previous call, so it belongs once per frame, after
 * that frame's events.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/GamepadButtons.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/sdl/LiveComponent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEvents.h"

namespace platform::sdl {

namespace {

// Writes the engine key for an SDL keycode to out and returns true. For a key the game has no name
// for it returns false and leaves out untouched, so the caller must not read it then.
bool keyFor(SDL_Keycode k, Key& out) {
    // Letters and digits beyond the named cases below, for controls bound to any key.
    static constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G,
                                         Key::H, Key::I, Key::J, Key::K, Key::L, Key::M, Key::N,
                                         Key::O, Key::P, Key::Q, Key::R, Key::S, Key::T, Key::U,
                                         Key::V, Key::W, Key::X, Key::Y, Key::Z};
    // SDL's letter codes run on without gaps, so the distance from SDLK_a indexes the table:
    // SDLK_c gives 2, which is Key::C. The table spares the Key enum from having to keep its
    // letters in order.
    if (k >= SDLK_a && k <= SDLK_z) {
        out = kLetters[k - SDLK_a];
        return true;
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        // Digits have no table: this needs Num0 and the nine digits after it to be consecutive in
        // the Key enum.
        out = Key(int(Key::Num0) + (k - SDLK_0));
        return true;
    }
    switch (k) {
        case SDLK_LSHIFT:
            out = Key::LeftShift;
            return true;
        case SDLK_RSHIFT:
            out = Key::RightShift;
            return true;
        case SDLK_LCTRL:
            out = Key::LeftCtrl;
            return true;
        case SDLK_RCTRL:
            out = Key::RightCtrl;
            return true;
        case SDLK_LALT:
            out = Key::LeftAlt;
            return true;
        case SDLK_RALT:
            out = Key::RightAlt;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        default:
            break;
    }
    switch (k) {
        case SDLK_ESCAPE:
        // The Back button of an Android device arrives as this code and acts as Escape.
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_w:
            out = Key::W;
            return true;
        case SDLK_a:
            out = Key::A;
            return true;
        case SDLK_s:
            out = Key::S;
            return true;
        case SDLK_d:
            out = Key::D;
            return true;
        case SDLK_r:
            out = Key::R;
            return true;
        case SDLK_p:
            out = Key::P;
            return true;
        case SDLK_F11:
            out = Key::F11;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        default:
            return false;
    }
}

// Scales SDL's signed 16-bit reading to about -1 to 1. Full deflection the positive way is exactly
// 1, while the other end, -32768, comes out a hair below -1, so callers should compare with
// thresholds and not test for equality with -1.
float axis(void* c, SDL_GameControllerAxis a) {
    return float(SDL_GameControllerGetAxis(static_cast<SDL_GameController*>(c), a)) / 32767.f;
}

}  // namespace

SdlInput::SdlInput() {
    // Touch is handled as touch; SDL's mouse events made from it would press every button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

SdlInput::~SdlInput() {
    if (controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

void SdlInput::setWindowSize(Vec2 p, Vec2 px) {
    points = p;
    pixels = px;
}

// Mouse events come in window points, while the canvas is laid out from pixels. On a high-density
// display with 1280x720 points, 2560x1440 pixels and a canvas scale of 2, the point (640, 360)
// becomes pixel (1280, 720) and then canvas (640, 360). The lower bound of 1 keeps a window size
// of zero from dividing by zero.
Vec2 SdlInput::toCanvas(Vec2 w) const {
    Vec2 px = w * (pixels / glm::max(points, Vec2(1)));
    return px / ui::Canvas::scale();
}

// Keys that ride the bike as the player has bound them (a key that only opens a panel says nothing about how
// the player drives).
bool SdlInput::drives(Key k) {
    // Key events can arrive while no engine exists; no key counts as a riding key then.
    return Engine::exists() && Engine::current().controls().rides(k);
}

void SdlInput::press(Vec2 p) {
    // A filter that returns true swallows the press. The pointer's position and held state have
    // already gone to Input by then, since handle moves the pointer before it presses.
    if (pressFilter && pressFilter(p)) return;
    Input::pressPointer(p);
}

void SdlInput::openController(int index) {
    // One controller is used at a time: while one is open, further ones are ignored. The index is
    // SDL's device index, as carried by the device-added event.
    if (controller || !SDL_IsGameController(index)) return;
    controller = SDL_GameControllerOpen(index);
    if (controller)
        log::info(std::string("game controller: ") +
                  SDL_GameControllerName(static_cast<SDL_GameController*>(controller)));
}

void SdlInput::pauseOnFocusLoss() {
    // As a phone game sent to the background: a running mission stops behind its pause panel.
    Scene* s = Engine::current().activeScene();
    // A time scale of zero means the game already stands still, so Pause is not clicked a second
    // time.
    if (!s || s->buildIndex != 2 || Time::timeScale() <= 0) return;
    // Going through the button itself takes the same path as a player's click, and the log line
    // appears only if the click succeeded.
    if (ui::clickByName("Pause")) log::info("window lost focus: game paused");
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            // Auto-repeat is dropped, so a key held down is reported once on the way down and once
            // on release.
            if (e.key.repeat || !keyFor(e.key.keysym.sym, k)) break;
            if (k == Key::Tab && (e.key.keysym.mod & KMOD_SHIFT)) k = Key::BackTab;
            Input::setKey(k, e.type == SDL_KEYDOWN);
            if (e.type == SDL_KEYDOWN && drives(k)) Input::setLastDevice(InputDevice::Keyboard);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse = toCanvas({float(e.motion.x), float(e.motion.y)});
            Input::movePointer(mouse, mouseHeld);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse = toCanvas({float(e.button.x), float(e.button.y)});
            mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
            // Move first, then press, so that Input already has the pointer at the new place when
            // the press arrives.
            Input::movePointer(mouse, mouseHeld);
            if (mouseHeld) press(mouse);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, so they skip toCanvas: on a 1920x1080
            // canvas, (0.5, 0.25) is (960, 270).
            Vec2 p = Vec2(e.tfinger.x, e.tfinger.y) * ui::Canvas::size();
            if (e.type == SDL_FINGERUP) {
                fingers.erase(e.tfinger.fingerId);
            } else {
                fingers[e.tfinger.fingerId] = p;
            }
            // The finger map is updated before this test. Lifting one of two fingers still reports
            // the pointer as held; lifting the last one reports it released.
            Input::movePointer(p, !fingers.empty());
            Input::setLastDevice(InputDevice::Touch);
            if (e.type == SDL_FINGERDOWN) press(p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The event may concern a controller other than ours, so ask whether the open one is
            // still attached before closing it.
            if (controller &&
                SDL_GameControllerGetAttached(static_cast<SDL_GameController*>(controller)) == SDL_FALSE) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
                controller = nullptr;
                // Clears buttons, stick and triggers together; otherwise whatever was held when
                // the pad was unplugged would stay held.
                pad = {};
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            PadButton button;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    button = PadButton::A;
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    button = PadButton::B;
                    break;
                case SDL_CONTROLLER_BUTTON_BACK:
                    button = PadButton::Back;
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    button = PadButton::Start;
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    button = PadButton::Y;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    button = PadButton::DpadUp;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    button = PadButton::DpadDown;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    button = PadButton::DpadLeft;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    button = PadButton::DpadRight;
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    button = PadButton::X;
                    break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                    button = PadButton::LeftShoulder;
                    break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                    button = PadButton::RightShoulder;
                    break;
                default:
                    // Leaves the whole function, because button has no value for a control without
                    // a mapping.
                    return;
            }
            PadControl control = padControlFor(button);
            if (down) {
                pad.buttons.insert(control);
                Input::pressPad(control);
            } else {
                pad.buttons.erase(control);
            }
            // A pad button with a key equivalent also drives that key, down and up, so code that
            // listens to keys answers to the pad as well.
            if (auto key = keyForPadButton(button)) Input::setKey(*key, down);
            // This is a comparison by enum order, so the four d-pad values must stay together in
            // PadButton, from DpadUp to DpadRight.
            if (down && button >= PadButton::DpadUp && button <= PadButton::DpadRight)
                Input::setLastDevice(InputDevice::Gamepad);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys held when focus goes would stay held for ever: let go of them.
                Engine::current().input().held.clear();
                // The release may happen outside the window and never reach us; refresh would go
                // on reporting these pointers as held.
                mouseHeld = false;
                fingers.clear();
                pauseOnFocusLoss();
            }
            break;
        default:
            break;
    }
}

void SdlInput::navigateWithStick(float x, float y) {
    // The stick pushed past the dead zone is one press of that arrow; it must come back to the middle before
    // it presses again, so a held stick does not run through a whole menu.
    constexpr float kPush = 0.6f, kRest = 0.3f;
    int dir = -1;
    // dir indexes kDirs: 0 up, 1 down, 2 left, 3 right, with SDL's y growing downwards. The larger
    // deflection wins and a tie goes to the vertical: x 0.7 with y -0.65 gives 3, right.
    if (std::abs(x) >= kPush || std::abs(y) >= kPush)
        dir = std::abs(x) > std::abs(y) ? (x > 0 ? 3 : 2) : (y > 0 ? 1 : 0);
    if (std::abs(x) < kRest && std::abs(y) < kRest) stickDir = -1;
    // stickDir is the latch. With y going 0.7, 0.4, 0.8, 0.1, 0.7, the first value presses down,
    // 0.4 and 0.8 do nothing, 0.1 releases the latch and the last value presses again. Both axes
    // must be below 0.3 to release it.
    if (dir < 0 || stickDir >= 0) return;
    stickDir = dir;
    constexpr PadButton kDirs[] = {PadButton::StickUp, PadButton::StickDown, PadButton::StickLeft,
                                   PadButton::StickRight};
    if (auto key = keyForPadButton(kDirs[dir])) Input::pressKey(*key);
}

void SdlInput::refresh() {
    // Looks: the button under the mouse is hovered; every button under a held pointer is pressed. Last
    // frame's looks are taken back first, so a released or left button shows its plain state again.
    for (auto& w : lookedAt)
        if (ui::Button* b = w.get()) b->hovered = b->pressedVisual = false;
    lookedAt.clear();
    ui::Button* hovered = nullptr;
    // A negative x skips the hover test, and no button is marked as hovered.
    if (mouse.x >= 0) ui::hitTest(mouse, &hovered);
    if (hovered) {
        hovered->hovered = true;
        // A button both hovered and held enters the list twice, which does no harm: taking its
        // look back just writes false again.
        lookedAt.emplace_back(hovered);
    }

    // Every held pointer: the buttons under them count as held (the driving buttons of Controlls steer and
    // drive while held).
    std::vector<Vec2> held;
    if (mouseHeld) held.push_back(mouse);
    for (auto& [id, p] : fingers) held.push_back(p);
    for (Vec2 p : held) {
        ui::Button* b = nullptr;
        ui::hitTest(p, &b);
        if (!b) continue;
        b->pressedVisual = true;
        lookedAt.emplace_back(b);
    }
    // Passed on even when empty, so that pointers released since the last frame are replaced. It
    // must follow the loop, because the list is moved away here.
    Input::setHeldPointers(std::move(held));

    pad.connected = controller != nullptr;
    if (controller) {
        pad.leftStickX = axis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        pad.rightTrigger = std::max(0.f, axis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        pad.leftTrigger = std::max(0.f, axis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        navigateWithStick(pad.leftStickX, axis(controller, SDL_CONTROLLER_AXIS_LEFTY));
        // The 0.3 threshold keeps a slightly drifting stick from taking over as the last used
        // device.
        if (std::abs(pad.leftStickX) > 0.3f || pad.rightTrigger > 0.3f || pad.leftTrigger > 0.3f)
            Input::setLastDevice(InputDevice::Gamepad);
    }
    Input::setTouchScreen(SDL_GetNumTouchDevices() > 0);
    // Buttons were gathered by handle and the axes were read just above, so the copies must come
    // last to hold this frame's values.
    Engine::current().input().gamepad = pad;
    if (MotorbikeController* bike = LiveComponent::check(MotorbikeController::current())) bike->gamepad = pad;
}

}  // namespace platform::sdl
