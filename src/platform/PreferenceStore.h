// PreferenceStore: the persistent key-value store (integers and strings) that holds everything the
// game remembers between launches. Keys are the game's own names, defined on its side.
//
// Contents: the interface, the in-memory store used by tests and as a fallback.
#pragma once

#include <map>
#include <string>

namespace platform {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // Stored integer, or 0 when the key is absent (or holds a string).
    virtual int getInt(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    // Stored string, or "" when the key is absent (or holds an integer).
    virtual std::string getString(const std::string& key) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    // Forces every written value onto persistent storage before it returns.
    virtual void save() = 0;

    // A store whose writes can fail keeps the values it could not write in memory (reads return them) and
    // tries again; these let the engine drive and ask about that. Stores that cannot fail keep the defaults.
    // Called once a frame: tries the values kept in memory again when it is time.
    virtual void update() {}
    // Tries the values kept in memory now; true when every written value is on persistent storage.
    virtual bool writePending() { return true; }
};

// Values in memory only; lost with the process. Tests and headless runs without a data dir use it.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int getInt(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void save() override { ++saves; }

    int saves = 0;  // how often save() was called, for tests

private:
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
};

}  // namespace platform
