/*
 * Hides the component's own object through a sequence that start() launches.
 */
#include "mission/ShowDest.h"

#include "platform/GameObject.h"

void ShowDest::start() {
    startSequence(Disable());
}

platform::Sequence ShowDest::Disable() {
    co_await platform::seconds(4);
    gameObject().setActive(false);
}
