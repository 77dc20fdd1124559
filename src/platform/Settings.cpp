/*
 * Keeps one process-wide map from dotted key to text, filled by loadFile() and set() and read by
 * the typed getters. Values stay as strings until a getter converts them, so the same entry can be
 * read as text, number or flag. A later write to a key replaces the earlier one, so overrides must
 * be applied after the file is loaded.
 */
#include "platform/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace platform::settings {

namespace {
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> v;
    return v;
}

// Nested objects become dotted keys. An explicit stack, not recursion: the reader bounds the depth, but the
// walk should not depend on that.
void flatten(const nlohmann::json& root) {
    std::vector<std::pair<const nlohmann::json*, std::string>> pending{{&root, ""}};
    while (!pending.empty()) {
        // Moved out before the pop because the loop below pushes onto the same vector.
        // {"promo":{"url":"x"}} first queues the inner object with prefix "promo", then stores
        // "promo.url".
        auto [object, prefix] = std::move(pending.back());
        pending.pop_back();
        for (auto it = object->begin(); it != object->end(); ++it) {
            std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
            if (it->is_object())
                pending.emplace_back(&*it, std::move(key));
            else if (it->is_string())
                values()[key] = it->get<std::string>();
            else
                values()[key] = it->dump();  // numbers, booleans and arrays keep their JSON text
        }
    }
}
}  // namespace

std::string loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        log::error("cannot read the settings file " + path);
        return "cannot be read";
    }
    nlohmann::json j;
    JsonReader::Result read = JsonReader::parse(in, j);
    std::string problem = read.failure == JsonReader::Result::Failure::Syntax ? "not JSON: " + read.message
                          : !read.ok()                                        ? read.message
                          : !j.is_object()                                    ? "not a JSON object"
                                                                              : "";
    if (!problem.empty()) {
        log::error("cannot use the settings file " + path + ": " + problem);
        return problem;
    }
    // Reached only once the whole document is accepted. Keys already in the map but absent from
    // the file keep their values.
    flatten(j);
    return {};
}

void set(const std::string& key, const std::string& value) {
    values()[key] = value;
}
bool has(const std::string& key) {
    return values().count(key) > 0;
}

std::string getString(const std::string& key, const std::string& fallback) {
    auto it = values().find(key);
    return it == values().end() ? fallback : it->second;
}

int getInt(const std::string& key, int fallback) {
    auto it = values().find(key);
    if (it == values().end()) return fallback;
    try {
        // Parses a leading number and ignores the rest: "2.5" gives 2. Text without one, or a
        // value beyond int, throws and yields the fallback.
        return std::stoi(it->second);
    } catch (...) {
        return fallback;
    }
}

double getDouble(const std::string& key, double fallback) {
    auto it = values().find(key);
    if (it == values().end()) return fallback;
    try {
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

bool getBool(const std::string& key, bool fallback) {
    auto it = values().find(key);
    if (it == values().end()) return fallback;
    // The fallback covers only a missing key; a present "yes" or "True" reads as false.
    return it->second == "true" || it->second == "1" || it->second == "on";
}

void clear() {
    values().clear();
}

}  // namespace platform::settings
