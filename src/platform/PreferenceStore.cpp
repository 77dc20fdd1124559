/*
 * Keeps integers and strings in two maps, with each setter clearing the key from the other map so
 * that a key has one type at a time.
 */
#include "platform/PreferenceStore.h"

namespace platform {

int MemoryPreferenceStore::getInt(const std::string& key) const {
    auto it = ints.find(key);
    return it == ints.end() ? 0 : it->second;
}

void MemoryPreferenceStore::setInt(const std::string& key, int value) {
    // After setInt, getString on the same key returns an empty string.
    strings.erase(key);
    ints[key] = value;
}

std::string MemoryPreferenceStore::getString(const std::string& key) const {
    auto it = strings.find(key);
    return it == strings.end() ? std::string() : it->second;
}

void MemoryPreferenceStore::setString(const std::string& key, const std::string& value) {
    ints.erase(key);
    strings[key] = value;
}

bool MemoryPreferenceStore::hasKey(const std::string& key) const {
    return ints.count(key) || strings.count(key);
}

}  // namespace platform
