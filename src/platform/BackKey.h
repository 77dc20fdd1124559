// BackKey: the one rule for the back key (Escape on a keyboard, B or Back on a gamepad, a phone's back
// button), owned by the engine and applied once per frame, right after the input phase.
//
// When the key goes down in a frame, exactly one of these happens (unless a full-screen ad is up: the ad
// takes the key, closing if it offers its close button, and the scene never sees it):
//   1. Panels. The topmost open back-closable panel takes it: the one shown most recently of those still
//      active in hierarchy. Its action runs (usually what its close button does). A panel without an action
//      keeps the key and nothing happens (a dialog that must be answered, a loading screen on its way).
//      Panels join by carrying a `ui::BackClosable` component: it registers while it is enabled on an
//      active object, so the stack always matches what is on screen.
//   2. Scene handlers. With no panel open, the handlers added with addHandler() are asked, newest first,
//      skipping those whose owner is not active and enabled; the first that returns true consumed the key
//      ("one level up": the ride pauses, the menu asks before exiting).
//   3. Unhandled. Nothing took it: unhandled() reads true for the rest of this frame, so one last-resort
//      reader in an update() may act on it (the promo service's scene shortcut).
//
// Whatever leaves a scene by the back key sets the time scale back to 1 first: a scene entered with the
// clock stopped would wait for ever on its scaled waits.
#pragma once

#include <functional>
#include <vector>

#include "platform/Weak.h"

namespace platform {

class Component;
namespace ui {
class BackClosable;
}

class BackKey {
public:
    // Returns true when it consumed the press.
    using Handler = std::function<bool()>;

    // A scene handler, asked while `owner` is active and enabled; dropped when its object is destroyed.
    // Returns an id for removeHandler.
    int addHandler(const Component& owner, Handler handler);
    void removeHandler(int id);

    // The panel stack (ui::BackClosable calls these from onEnable/onDisable).
    void panelOpened(ui::BackClosable& panel);
    void panelClosed(ui::BackClosable& panel);
    // The topmost open panel, or nullptr.
    ui::BackClosable* topPanel() const;

    // Engine: applies the rule to a press of this frame (`pressed`), once per frame.
    void dispatch(bool pressed, long frame);
    // The back key went down this frame and neither a panel nor a scene handler took it.
    bool unhandled(long frame) const { return unhandledFrame == frame; }

private:
    struct Entry {
        int id;
        const Component* owner;
        std::weak_ptr<const bool> alive;
        Handler handler;
    };
    struct Panel {
        ui::BackClosable* panel;
        std::weak_ptr<const bool> alive;
    };

    std::vector<Entry> handlers;
    std::vector<Panel> panels;  // in the order shown; the last is on top
    long unhandledFrame = -1;
    int nextId = 1;
};

}  // namespace platform
