// FileStore: small files of the game's own beside the preferences, each read whole (up to a bound the
// caller gives) and replaced whole. Names are plain file names ("mission.json"), never paths.
//
// Contents: the interface, the in-memory store used by tests and as the default.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class FileStore {
public:
    enum class ReadStatus {
        Read,        // `bytes` holds the whole file
        Missing,     // there is no such file
        TooLarge,    // the file is longer than the bound; nothing of it is returned
        Unreadable,  // not a regular file, or it cannot be read; `error` says why
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string bytes;
        std::string error;
    };

    virtual ~FileStore() = default;
    // The file's bytes if it holds at most `maxBytes`; never reads more than one byte past the bound.
    virtual ReadResult read(const std::string& name, std::size_t maxBytes) const = 0;
    // Replaces the file with `bytes` so that a killed process or a lost power supply leaves either the old
    // file or the new one, never a mix; a read sees the new bytes at once. False when it could not (the old
    // file, if any, stays).
    virtual bool write(const std::string& name, std::string_view bytes) = 0;
    // Removes the file if it is there.
    virtual void remove(const std::string& name) = 0;
    // Returns once everything written and removed is on persistent storage (a store that writes later).
    virtual void flush() {}

    // True for a name the store accepts: letters, digits, '.', '-' and '_', not starting with '.'.
    static bool validName(const std::string& name);
};

// Files in memory only; lost with the process.
class MemoryFileStore : public FileStore {
public:
    ReadResult read(const std::string& name, std::size_t maxBytes) const override;
    bool write(const std::string& name, std::string_view bytes) override;
    void remove(const std::string& name) override;

    std::map<std::string, std::string> files;
    int writes = 0;  // successful writes, for tests
};

}  // namespace platform
