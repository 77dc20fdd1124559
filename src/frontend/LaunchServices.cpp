/*
 * Runs the main menu's own static launch steps, so both ways into the game share one policy check.
 */
#include "frontend/LaunchServices.h"

#include "frontend/MenuButtons.h"
#include "platform/Log.h"

void LaunchServices::start() {
    if (MenuButtons::policyAccepted())
        MenuButtons::initializeAds();
    else
        platform::log::info("Ads wait for the privacy policy: accept it on the main menu");
    MenuButtons::reportStart();
}
