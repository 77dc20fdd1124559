#include "platform/BackKey.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/BackClosable.h"

namespace platform {

int BackKey::addHandler(const Component& owner, Handler handler) {
    // Handlers of unloaded scenes go here and on a press, so frames without one cost nothing.
    std::erase_if(handlers, [](const Entry& e) { return e.alive.expired(); });
    int id = nextId++;
    handlers.push_back({id, &owner, owner.lifeToken(), std::move(handler)});
    return id;
}

void BackKey::removeHandler(int id) {
    std::erase_if(handlers, [id](const Entry& e) { return e.id == id; });
}

void BackKey::panelOpened(ui::BackClosable& panel) {
    panelClosed(panel);
    panels.push_back({&panel, panel.lifeToken()});
}

void BackKey::panelClosed(ui::BackClosable& panel) {
    std::erase_if(panels, [&](const Panel& p) { return p.panel == &panel; });
}

ui::BackClosable* BackKey::topPanel() const {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (!it->alive.expired() && it->panel->isActiveAndEnabled()) return it->panel;
    return nullptr;
}

void BackKey::dispatch(bool pressed, long frame) {
    if (!pressed) return;
    std::erase_if(handlers, [](const Entry& e) { return e.alive.expired(); });
    std::erase_if(panels, [](const Panel& p) { return p.alive.expired(); });

    if (ui::BackClosable* panel = topPanel()) {
        // Copied: the action usually hides the panel, which takes it off the stack.
        if (auto action = panel->onBack) action();
        return;
    }
    // Newest first; copied, since a handler may add or remove handlers (or leave the scene).
    auto asked = handlers;
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        if (it->alive.expired() || !it->owner->isActiveAndEnabled()) continue;
        if (it->handler()) return;
    }
    unhandledFrame = frame;
}

}  // namespace platform
