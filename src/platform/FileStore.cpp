/*
 * Checks file names and implements the in-memory store, which keeps whole files in a map keyed by
 * name.
 */
#include "platform/FileStore.h"

#include <cassert>

namespace platform {

bool FileStore::validName(const std::string& name) {
    // The first-character test turns away ".", ".." and hidden names; separators such as '/' fail
    // the character test below.
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

FileStore::ReadResult MemoryFileStore::read(const std::string& name, std::size_t maxBytes) const {
    assert(validName(name) && "a FileStore name is a plain file name");
    auto it = files.find(name);
    if (it == files.end()) return {};
    // The bound is inclusive: with maxBytes 10, a 10-byte file is read and an 11-byte one gives
    // TooLarge.
    if (it->second.size() > maxBytes) return {ReadStatus::TooLarge, {}, {}};
    return {ReadStatus::Read, it->second, {}};
}

bool MemoryFileStore::write(const std::string& name, std::string_view bytes) {
    assert(validName(name) && "a FileStore name is a plain file name");
    files[name] = std::string(bytes);
    ++writes;
    return true;
}

void MemoryFileStore::remove(const std::string& name) {
    files.erase(name);
}

}  // namespace platform
