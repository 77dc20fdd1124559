// IconAd: one record of the promo catalogue, a promoted app. The first six fields come from the catalogue
// (their names are its JSON keys); the last three are filled in when the app's icon has been downloaded.
// Records are created by ServerIconAD from the catalogue text and live, shared, until the process ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Picture.h"

class IconAd {
public:
    // The store's web address is the setting "promo.store".
    static constexpr const char* kStoreAddressKey = "promo.store";
    static constexpr const char* kDefaultStoreAddress = "https://play.google.com";

    std::int32_t id = 0;     // not used
    std::string bundle_id;   // the app's store identifier
    std::string image_url;   // not used
    bool active = false;     // only active records are kept
    std::string image_link;  // address of the icon
    std::string hit_link;    // not used

    std::shared_ptr<const platform::ui::Pixels> myTexture;  // the icon's pixels, owned by the game
    bool ready = false;                                     // the icon arrived and spriteRunTime is made
    platform::ui::PictureRef spriteRunTime;  // the whole icon, pivot at its centre, 100 px a unit
    bool iconRequested = false;              // its download was queued (once a process, whatever its outcome)

    // Parses one JSON object into a new record by key name (see PromoCatalogue::parseRecord); nothing when
    // the text is not such a record.
    static std::optional<IconAd> CreateIconFromJSON(const std::string& jsonString);

    // Opens the store's web page for this app with the system's URL opener (never a shell).
    void CallIcon() const;
};
