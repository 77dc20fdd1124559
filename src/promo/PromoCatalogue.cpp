#include "promo/PromoCatalogue.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/net/Url.h"

namespace {

using nlohmann::json;

// Reads `key` into `out` when present; false when it is present with another type.
bool readString(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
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

}  // namespace

std::optional<IconAd> PromoCatalogue::parseRecord(const std::string& text) {
    json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    IconAd ad;
    if (!readInt32(j, "id", ad.id) || !readString(j, "bundle_id", ad.bundle_id) ||
        !readString(j, "image_url", ad.image_url) || !readBool(j, "active", ad.active) ||
        !readString(j, "image_link", ad.image_link) || !readString(j, "hit_link", ad.hit_link))
        return std::nullopt;
    return ad;
}

std::vector<std::string> PromoCatalogue::records(const std::string& body) {
    std::vector<std::string> records;
    size_t begin = 0;
    for (size_t close = body.find('}'); close != std::string::npos; close = body.find('}', begin)) {
        std::string piece = body.substr(begin, close - begin);
        records.push_back(piece.empty() ? std::string() : piece.substr(1) + "}");
        begin = close + 1;
    }
    return records;
}

std::string PromoCatalogue::storePageUrl(const std::string& storeAddress, const std::string& bundleId) {
    std::string base = storeAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/store/apps/details?id=" + platform::net::percentEncode(bundleId);
}
