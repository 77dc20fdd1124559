/*
 * Converts JSON text into IconAd records and builds store page addresses. Both readers go through
 * fromJson, which fills a fresh record with the typed helpers and refuses it at the first wrong
 * type. parseRecord hands it one parsed value and drops the reason for a refusal; read feeds it
 * the array's elements one by one and gathers records, counts and reasons in a Reading. The
 * caller's filter sees only elements that converted.
 */
#include "promo/PromoCatalogue.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/JsonReader.h"
#include "platform/net/Url.h"

namespace {

using nlohmann::json;

// Reads `key` into `out` when present; false when it is present with another type.
bool readString(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    // A missing key succeeds without touching `out`, so the record's default stays. A JSON null
    // counts as present and is refused.
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool readBool(const json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool readInt32(const json& j, const char* key, std::int32_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_number_integer()) {
        // The library stores parsed non-negative integers as unsigned, so 3000000000 comes this
        // way and is refused against 2147483647, while -5 takes the signed branch below. Comparing
        // before the cast keeps a large value from wrapping into a plausible id.
        if (it->is_number_unsigned()) {
            auto v = it->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    return false;
}

// One record from a JSON value; nothing, with `why` set, when it is not an object or a key has the wrong
// type.
std::optional<IconAd> fromJson(const json& j, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    IconAd ad;
    // The chain stops at the first failure, so `why` names just one key even if several are wrong.
    // The half-filled record is then dropped.
    const char* wrong = !readInt32(j, "id", ad.id)                    ? "\"id\" is not a 32-bit integer"
                        : !readString(j, "bundle_id", ad.bundle_id)   ? "\"bundle_id\" is not a string"
                        : !readString(j, "image_url", ad.image_url)   ? "\"image_url\" is not a string"
                        : !readBool(j, "active", ad.active)           ? "\"active\" is not a boolean"
                        : !readString(j, "image_link", ad.image_link) ? "\"image_link\" is not a string"
                        : !readString(j, "hit_link", ad.hit_link)     ? "\"hit_link\" is not a string"
                                                                      : nullptr;
    if (wrong) {
        why = wrong;
        return std::nullopt;
    }
    return ad;
}

}  // namespace

std::optional<IconAd> PromoCatalogue::parseRecord(const std::string& text) {
    json j;
    if (!platform::JsonReader::parse(text, j).ok()) return std::nullopt;
    std::string why;
    return fromJson(j, why);
}

PromoCatalogue::Reading PromoCatalogue::read(const std::string& body,
                                             const std::function<bool(const IconAd&)>& keep,
                                             std::size_t most) {
    Reading r;
    platform::JsonReader::Result result =
        platform::JsonReader::forEachElement<json>(body, [&](json& element) {
            std::string why;
            std::optional<IconAd> ad = fromJson(element, why);
            if (!ad) {
                // `records` is raised only after this, so the number is the element's zero-based
                // place: a bad first element is "record 0".
                if (r.skipped.size() < kSkipLines)
                    r.skipped.push_back("record " + std::to_string(r.records) + ": " + why);
                ++r.skippedCount;
            } else if (keep(*ad)) {
                r.kept.push_back(std::move(*ad));
            }
            ++r.records;
            // Tested after the element is handled: with `most` 2, the second kept record sets
            // `full`, and returning false ends the reading there.
            r.full = r.kept.size() >= most;
            return !r.full;
        });
    if (!result.ok()) {
        // All or nothing: a body that breaks off is no catalogue, whatever came before the break.
        Reading none;
        none.failure = result.message;
        return none;
    }
    return r;
}

std::string PromoCatalogue::storePageUrl(const std::string& storeAddress, const std::string& bundleId) {
    std::string base = storeAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/store/apps/details?id=" + platform::net::percentEncode(bundleId);
}
