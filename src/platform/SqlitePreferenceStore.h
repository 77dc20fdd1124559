// SqlitePreferenceStore: the real preference store, one SQLite file `prefs.db` in the data dir.
//
// Contents: the store, its factory open().
//
// File format (stable, readable with the sqlite3 tool):
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','string')), value NOT NULL)
// WAL journal with synchronous=NORMAL: every set is its own committed transaction and survives a killed
// process; save() checkpoints with a full sync, so what was written is on the disk when it returns.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) `dataDir`/prefs.db, creating `dataDir` if missing. A file that is not a usable
    // preference database is moved aside to prefs.db.corrupt-<UTC time> (never deleted) and a fresh one
    // started, with one error line in the log. When the dir or file cannot be used at all, logs one line
    // and returns a MemoryPreferenceStore, so the game runs without persistence rather than not at all.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dataDir);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int getInt(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void save() override;

    // The database file this store writes.
    const std::filesystem::path& file() const { return path; }

private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path path);
    // One error line naming the key; the game goes on with the value it had.
    void logFailure(const char* what, const std::string& key) const;

    sqlite3* db;
    std::filesystem::path path;
    sqlite3_stmt* selectValue = nullptr;  // ?1 key, ?2 type -> value
    sqlite3_stmt* selectKey = nullptr;    // ?1 key -> 1
    sqlite3_stmt* upsert = nullptr;       // ?1 key, ?2 type, ?3 value
    bool dirSynced = false;               // the data dir's entry for a new file is synced on the first save
};

}  // namespace platform
