/*
 * Parses a promo record and opens its store page, leaving the JSON rules and the address format to
 * PromoCatalogue.
 */
#include "promo/IconAd.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/net/Url.h"
#include "promo/PromoCatalogue.h"

std::optional<IconAd> IconAd::CreateIconFromJSON(const std::string& jsonString) {
    return PromoCatalogue::parseRecord(jsonString);
}

void IconAd::CallIcon() const {
    std::string store = platform::settings::getString(kStoreAddressKey, kDefaultStoreAddress);
    if (store.rfind("https://", 0) != 0 || !platform::net::isHttpUrl(store)) {
        platform::log::error("IconAd: the store address \"" + store + "\" is not https; using " +
                             kDefaultStoreAddress);
        store = kDefaultStoreAddress;
    }
    platform::services().device->openUrl(PromoCatalogue::storePageUrl(store, bundle_id));
}
