// TSIconAds: an icon slot, a button with an image that shows promo record `indexOfAd`'s icon once the service
// (ServerIconAD) has it and opens that app's store page when pressed. Until then the slot is invisible and
// not pressable, and asks the service again every `waitTime` seconds of game time; the service downloads an
// icon only for records that a slot or a place of its panel can show, so the slot asks for its own. A slot
// whose index the catalogue does not reach, or whose record is inactive, gives up and stays hidden; one whose
// icon never arrives keeps asking for the life of its scene.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Sequence.h"

class IconAd;

class TSIconAds : public platform::Component {
public:
    std::int32_t indexOfAd = 0;  // the promo record this slot shows
    bool showingAd = false;      // the icon is up and presses open the store

    // Waits, then shows the icon if it is ready, gives up if the catalogue has no such record, or asks again.
    platform::Sequence WaitForAdsToBeFetched();
    // Puts the icon up and makes the slot pressable; not ready yet: waits again.
    void ShowAdIcon();
    // The slot's button listener.
    void onclick();

    // First activation: hidden and not pressable at once (awake), polling from the first frame (start), when
    // every service object of the scene has been created.
    void awake() override;
    void start() override;

    // Seconds between polls while no service exists (a scene entered without the menu).
    static constexpr double kPollWithoutService = 1;

private:
    IconAd* record() const;
};
