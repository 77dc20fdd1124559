/*
 * Reports the panel to the engine's back key as it is enabled and disabled, and can make a
 * button's press its back action.
 */
#include "platform/ui/BackClosable.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"

namespace platform::ui {

void BackClosable::closeWith(Button* button) {
    onBack = [target = Weak<Button>(button)] {
        if (Button* b = target.get()) b->press();
    };
}

void BackClosable::onEnable() {
    Engine::current().backKey().panelOpened(*this);
}

void BackClosable::onDisable() {
    Engine::current().backKey().panelClosed(*this);
}

}  // namespace platform::ui
