// BackClosable: marks a panel that the back key closes while it is shown (see platform/BackKey.h). It joins
// the engine's panel stack in onEnable() and leaves it in onDisable(), so the panel shown last is on top.
//
// Put it on the panel's root object. `onBack` says what the back key does there: usually press the panel's
// own close button (closeWith), so the click sound and every listener run exactly as for a tap. An empty
// `onBack` makes the panel keep the key: nothing behind it sees the press.
#pragma once

#include <functional>

#include "platform/Component.h"

namespace platform::ui {

class Button;

class BackClosable : public Component {
public:
    std::function<void()> onBack;

    // The back key presses `button` (a Weak handle: the button may go before the panel).
    void closeWith(Button* button);
    // The back key does nothing while this panel is open, and nothing behind it sees the press.
    void keepKey() { onBack = nullptr; }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform::ui
