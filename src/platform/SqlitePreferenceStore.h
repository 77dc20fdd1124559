// SqlitePreferenceStore: the real preference store, one SQLite file `prefs.db` in the data dir.
//
// Contents: the store, its factory open().
//
// File format (stable, readable with the sqlite3 tool):
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','string')), value NOT NULL)
// WAL journal with synchronous=NORMAL: every set is its own committed transaction and survives a killed
// process; save() checkpoints with a full sync, so what was written is on the disk when it returns. Columns
// beyond the three are left alone (a later version may add one).
//
// A write that fails (full disk, a file made read-only, another instance holding the lock past the busy
// timeout) is kept in memory, reads return it, and it is tried again with the next write, every 5 s of real
// time while any is kept, and at quit (writePending()); one log line per outage. A file that can be read but
// not written is opened read-only, so existing progress shows while changes wait in memory as above.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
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

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // How often values kept in memory are tried again while any are kept.
    static constexpr std::chrono::seconds kRetryInterval{5};
    // How long a read or write waits for another connection's lock before it counts as failed.
    static constexpr int kBusyTimeoutMs = 2000;

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int getInt(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void save() override;
    void update() override;
    bool writePending() override;

    // The database file this store writes.
    const std::filesystem::path& file() const { return path; }
    // The connection is read-only (the file or its dir cannot be written); writes wait in memory.
    bool readOnly() const { return readOnlyConnection; }
    // Values written but not yet in the file.
    size_t pendingCount() const { return pending.size(); }
    // Replaces the real-time clock that paces the retries (tests).
    void setClock(Clock c) { clock = std::move(c); }

private:
    struct Value {
        bool isInt = false;
        int intValue = 0;
        std::string text;
    };

    SqlitePreferenceStore(sqlite3* db, std::filesystem::path path, bool readOnly);
    bool prepareStatements();
    void finalizeStatements();
    // A read-only connection is swapped for a writable one once the file can be written again.
    bool reopenWritable();
    // Writes every kept value in one transaction; false (values still kept) on failure.
    bool tryWrite(std::string& error);
    void set(const std::string& key, Value value);
    // One error line naming the key; the game goes on with the value it had.
    void logFailure(const char* what, const std::string& key) const;

    sqlite3* db;
    std::filesystem::path path;
    bool readOnlyConnection;
    sqlite3_stmt* selectValue = nullptr;   // ?1 key, ?2 type -> value
    sqlite3_stmt* selectKey = nullptr;     // ?1 key -> 1
    sqlite3_stmt* upsert = nullptr;        // ?1 key, ?2 type, ?3 value
    bool dirSynced = false;                // the data dir's entry for a new file is synced on the first save
    std::map<std::string, Value> pending;  // written, not yet in the file; reads see these first
    bool failing = false;                  // an outage is under way and has been logged
    Clock clock;
    std::chrono::steady_clock::time_point lastTry;
};

}  // namespace platform
