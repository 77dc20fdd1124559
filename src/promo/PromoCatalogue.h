// PromoCatalogue: the text side of the promo catalogue, free of the engine: reading the server's answer into
// records, reading one record by key name, and the store page a record opens. ServerIconAD and IconAd use
// it; the fuzz target (tests/fuzz) drives it directly.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "promo/IconAd.h"

class PromoCatalogue {
public:
    // Lines naming skipped records, at most; the rest are only counted.
    static constexpr std::size_t kSkipLines = 16;

    // What a server's answer holds.
    struct Reading {
        std::vector<IconAd> kept;          // the records `keep` accepted, in catalogue order, at most `most`
        std::size_t records = 0;           // elements of the array that were read
        bool full = false;                 // `most` records were kept: what follows them was not read
        std::vector<std::string> skipped;  // "record 3: not an object" ..., the first kSkipLines of them
        std::size_t skippedCount = 0;      // all of them
        std::string failure;  // why the answer is no catalogue at all (then nothing is kept); "" if it is one
    };

    // The body read as one JSON array of records (braces inside strings are just characters). An element that
    // is not an object, or has a known key of the wrong type, is skipped; the records that `keep` accepts are
    // kept, up to `most` (at least 1), and reading stops there. A body that is not a JSON array, is nested
    // deeper than the reader allows or breaks off before the reading is done keeps nothing.
    static Reading read(const std::string& body, const std::function<bool(const IconAd&)>& keep,
                        std::size_t most);
    // One JSON object read into a record by key name. Missing keys keep their defaults and unknown keys are
    // ignored; text that is not one JSON object, or a known key with the wrong type (or an id outside 32
    // bits), gives nothing.
    static std::optional<IconAd> parseRecord(const std::string& text);
    // The store page of `bundleId` under `storeAddress`: the value is percent-encoded, so no text in a
    // catalogue can add query keys, a fragment or a path to it.
    static std::string storePageUrl(const std::string& storeAddress, const std::string& bundleId);
};
