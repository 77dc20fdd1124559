// LaunchServices: the main menu's start-up steps for the services that outlive it, for a run that starts
// straight in a mission (--level) and so never shows the menu. On its first start, before the mission's own
// start: the ad network is initialised if the privacy policy was accepted (as the menu would; otherwise the
// ads wait for the acceptance on the menu), and the analytics service starts and reports the game's start.
// It sits beside the ad manager and the promo service that the same launch builds (scenes/LaunchObjects).
#pragma once

#include "platform/Component.h"

class LaunchServices : public platform::Component {
public:
    void start() override;
};
