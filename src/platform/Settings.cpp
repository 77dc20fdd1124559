#include "platform/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform::settings {

namespace {
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> v;
    return v;
}

void flatten(const nlohmann::json& j, const std::string& prefix) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object())
            flatten(*it, key);
        else if (it->is_string())
            values()[key] = it->get<std::string>();
        else
            values()[key] = it->dump();  // numbers, booleans and arrays keep their JSON text
    }
}
}  // namespace

bool loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        log::error("cannot read the settings file " + path);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log::error("the settings file " + path + " is not a JSON object");
        return false;
    }
    flatten(j, "");
    return true;
}

void set(const std::string& key, const std::string& value) { values()[key] = value; }
bool has(const std::string& key) { return values().count(key) > 0; }

std::string getString(const std::string& key, const std::string& fallback) {
    auto it = values().find(key);
    return it == values().end() ? fallback : it->second;
}

int getInt(const std::string& key, int fallback) {
    auto it = values().find(key);
    if (it == values().end()) return fallback;
    try {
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
    return it->second == "true" || it->second == "1" || it->second == "on";
}

void clear() { values().clear(); }

}  // namespace platform::settings
