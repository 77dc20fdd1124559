// PromoCatalogue: the text side of the promo catalogue, free of the engine: cutting the server's answer into
// record texts, reading one record by key name, and the store page a record opens. ServerIconAD and IconAd
// use it; the fuzz target (tests/fuzz) drives it directly.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "promo/IconAd.h"

class PromoCatalogue {
public:
    // The body cut into record texts: split at every '}', and of each piece but the last the first character
    // dropped and '}' appended. One record per '}'; a piece with nothing to drop is kept as "" (not a
    // record).
    static std::vector<std::string> records(const std::string& body);
    // One JSON object read into a record by key name. Missing keys keep their defaults and unknown keys are
    // ignored; text that is not one JSON object, or a known key with the wrong type (or an id outside 32
    // bits), gives nothing.
    static std::optional<IconAd> parseRecord(const std::string& text);
    // The store page of `bundleId` under `storeAddress`: the value is percent-encoded, so no text in a
    // catalogue can add query keys, a fragment or a path to it.
    static std::string storePageUrl(const std::string& storeAddress, const std::string& bundleId);
};
