// Contents: statement helpers; opening, checking and moving aside a database file; the factory; reads and
// writes, with the values kept in memory when a write fails; save.
#include "platform/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','string')), value NOT NULL)";

// Resets a statement and drops its bindings when the read or write using it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : stmt(s) {}
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt;
};

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// --- opening and checking ----------------------------------------------------------------------------------

enum class Verdict { Usable, Corrupt, Unavailable };

struct Attempt {
    Verdict verdict = Verdict::Unavailable;
    sqlite3* db = nullptr;  // open only when usable
    std::string reason;     // why not usable, for the one log line
    int code = SQLITE_OK;   // SQLite's result code when it said why
};

// Not a database or a damaged one: worth moving aside. Anything else (locked by another process, no
// permission, I/O error) says nothing about the file's contents, so the file must be left where it is.
Verdict classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Corrupt : Verdict::Unavailable;
}

// Runs one statement that may return rows; `firstText` receives column 0 of the first row, if any.
int run(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstText) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The prefs table must have our three columns, key as the primary key. Further columns are another
// version's business: they are left alone as long as they are not part of the key. Returns "" when usable.
std::string checkLayout(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    struct Column {
        const char* name;
        const char* type;
        bool notNull;
        bool primaryKey;
        bool seen = false;
    };
    Column expected[] = {
        {"key", "TEXT", false, true}, {"type", "TEXT", true, false}, {"value", "", true, false}};
    std::string problem;
    while (problem.empty() && sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(stmt, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        const std::string name = text(1);
        const bool primaryKey = sqlite3_column_int(stmt, 5) != 0;
        Column* want = nullptr;
        for (Column& c : expected) {
            if (strcasecmp(name.c_str(), c.name) == 0) want = &c;
        }
        if (!want) {
            if (primaryKey) problem = "table prefs has an unexpected key column " + name;
            continue;
        }
        want->seen = true;
        bool matches = strcasecmp(text(2).c_str(), want->type) == 0 &&
                       (sqlite3_column_int(stmt, 3) != 0) == want->notNull && primaryKey == want->primaryKey;
        if (!matches) problem = "table prefs has an unexpected column " + name;
    }
    sqlite3_finalize(stmt);
    for (const Column& c : expected) {
        if (problem.empty() && !c.seen) problem = std::string("table prefs lacks the column ") + c.name;
    }
    return problem;
}

void configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, SqlitePreferenceStore::kBusyTimeoutMs);
    // The file could have been crafted: its schema runs no functions on our behalf and cannot be edited
    // into a corrupt state through SQL.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// A file name as an SQLite URI: the characters a URI gives a meaning are escaped.
std::string fileUri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Judges an existing file through a read-only connection. Read-only matters: a read-write connection to a
// file that is not a database deletes the -wal beside it when it closes, and switching to WAL rewrites the
// header, so a file that is moved aside would no longer hold what it held. `immutable` reads a file whose
// dir cannot be written (SQLite cannot create the WAL index there). `keep`: a usable connection is handed
// back open.
Attempt inspect(const fs::path& file, bool immutable = false, bool keep = false) {
    Attempt attempt;
    sqlite3* db = nullptr;
    int rc = immutable ? sqlite3_open_v2((fileUri(file) + "?immutable=1").c_str(), &db,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto verdict = [&](Verdict v, std::string reason) {
        attempt.code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        attempt.verdict = v;
        attempt.reason = std::move(reason);
        return attempt;
    };
    if (rc != SQLITE_OK) return verdict(Verdict::Unavailable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    configure(db);

    std::string check;
    rc = run(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return verdict(classify(rc), sqlite3_errmsg(db));
    if (check != "ok") return verdict(Verdict::Corrupt, "integrity check: " + check);

    std::string kind;
    rc = run(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", &kind);
    if (rc != SQLITE_OK) return verdict(classify(rc), sqlite3_errmsg(db));
    if (!kind.empty() && kind != "table")
        return verdict(Verdict::Corrupt, "prefs is a " + kind + ", not a table");
    if (!kind.empty()) {
        if (std::string problem = checkLayout(db); !problem.empty())
            return verdict(Verdict::Corrupt, problem);
    }
    if (keep) {
        attempt.verdict = Verdict::Usable;
        attempt.db = db;
        return attempt;
    }
    return verdict(Verdict::Usable, "");
}

// A file that can be read but not written: a read-only connection, so what it holds is still shown. It is
// opened as immutable, which creates no WAL index beside it: one created now would take the file's read-only
// mode and keep later connections from writing once the file is writable again. Only a log left by a killed
// run needs the index, to be read at all.
Attempt openReadOnly(const fs::path& file) {
    std::error_code ec;
    const auto logSize = fs::file_size(fs::path(file.string() + "-wal"), ec);
    const bool logHasData = !ec && logSize > 0;
    Attempt attempt = inspect(file, !logHasData, true);
    if (attempt.verdict == Verdict::Unavailable && logHasData) attempt = inspect(file, true, true);
    return attempt;
}

// Opens the file for good, creating it when missing. Failures here are never called corruption: the
// file passed inspection, and only inspection may send a file aside.
Attempt tryOpen(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) {
        // Not even inspected: a read-only connection would leave a WAL index behind with the file's mode.
        if (::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            Attempt readOnly;
            readOnly.code = SQLITE_READONLY;
            readOnly.reason = std::string("the file is read-only: ") + std::strerror(errno);
            return readOnly;
        }
        Attempt inspected = inspect(file);
        if (inspected.verdict != Verdict::Usable) return inspected;
    }
    Attempt attempt;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](std::string reason) {
        sqlite3_close(db);
        attempt.verdict = Verdict::Unavailable;
        attempt.reason = std::move(reason);
        return attempt;
    };
    if (rc != SQLITE_OK) {
        attempt.code = rc;
        return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    configure(db);
    if (sqlite3_db_readonly(db, "main") == 1) {
        attempt.code = SQLITE_READONLY;
        return fail("the file is read-only");
    }

    std::string mode;
    if (run(db, "PRAGMA journal_mode=WAL", &mode) != SQLITE_OK) return fail(sqlite3_errmsg(db));
    if (mode != "wal") return fail("cannot use a write-ahead log (journal mode " + mode + ")");
    if (run(db, "PRAGMA synchronous=NORMAL") != SQLITE_OK) return fail(sqlite3_errmsg(db));
    if (run(db, kCreateTable) != SQLITE_OK) return fail(sqlite3_errmsg(db));
    attempt.verdict = Verdict::Usable;
    attempt.db = db;
    return attempt;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.string() + suffix);
}

// Renames the file and its -wal/-shm companions to <file>.corrupt-<stamp>[-n], keeping the companion
// suffixes so the sqlite3 tool opens the set as it was. The write-ahead log must go with the file: left
// behind, SQLite would replay its pages into the fresh database. Returns the new name, or "" with `error`.
fs::path moveAside(const fs::path& file, std::string& error) {
    fs::path target = withSuffix(file, ".corrupt-" + utcStamp());
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = withSuffix(file, ".corrupt-" + utcStamp() + "-" + std::to_string(n));
    }
    for (const char* suffix : {"-wal", "-shm", ""}) {
        fs::path from = withSuffix(file, suffix);
        if (*suffix && !fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, withSuffix(target, suffix), ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace

// --- the factory -------------------------------------------------------------------------------------------

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::open(const fs::path& dataDir) {
    const std::string lost = "; preferences will not be kept after this run";
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        log::error("Preferences: cannot create the data directory " + dataDir.string() + ": " + ec.message() +
                   lost);
        return std::make_unique<MemoryPreferenceStore>();
    }
    fs::path file = dataDir / kFileName;
    // A FIFO or a device under our name would block the open or feed it anything: never opened.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log::error("Preferences: " + file.string() + " is not a regular file" + lost);
        return std::make_unique<MemoryPreferenceStore>();
    }
    const bool existed = ::stat(file.c_str(), &st) == 0;
    Attempt attempt = tryOpen(file);
    bool readOnly = false;
    if (attempt.verdict == Verdict::Corrupt) {
        std::string moveError;
        fs::path moved = moveAside(file, moveError);
        std::string what = "Preferences: " + file.string() + " is unusable (" + attempt.reason + ")";
        if (moved.empty()) {
            log::error(what + " and " + moveError + lost);
            return std::make_unique<MemoryPreferenceStore>();
        }
        attempt = tryOpen(file);
        if (attempt.verdict != Verdict::Usable) {
            log::error(what + "; moved it to " + moved.string() + " but cannot start a new one (" +
                       attempt.reason + ")" + lost);
            return std::make_unique<MemoryPreferenceStore>();
        }
        log::error(what + "; moved it to " + moved.string() + " and started with empty preferences");
    } else if (attempt.verdict == Verdict::Unavailable) {
        // Held by another connection past the busy timeout: a read-only connection would wait just the same.
        Attempt reader = existed && (attempt.code & 0xff) != SQLITE_BUSY ? openReadOnly(file) : Attempt{};
        if (reader.verdict != Verdict::Usable) {
            log::error("Preferences: cannot open " + file.string() + " (" + attempt.reason + ")" + lost);
            return std::make_unique<MemoryPreferenceStore>();
        }
        log::error("Preferences: cannot write " + file.string() + " (" + attempt.reason +
                   "); opened it read-only, changes are kept in memory until it can be written");
        attempt = reader;
        readOnly = true;
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(attempt.db, file, readOnly));
    if (!store->prepareStatements()) {
        log::error("Preferences: cannot prepare a statement on " + file.string() + " (" +
                   sqlite3_errmsg(store->db) + ")" + lost);
        return std::make_unique<MemoryPreferenceStore>();
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, fs::path path, bool readOnly)
    : db(db),
      path(std::move(path)),
      readOnlyConnection(readOnly),
      failing(readOnly),  // the line saying the file is read-only covers the writes that follow
      clock([] { return std::chrono::steady_clock::now(); }) {
    lastTry = clock();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!pending.empty()) {
        std::string error;
        tryWrite(error);  // a last try; the engine's quit has already said whether it failed
    }
    finalizeStatements();
    // Closing the last connection checkpoints the log into the file and removes it.
    sqlite3_close(db);
}

bool SqlitePreferenceStore::prepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&selectValue, "SELECT value FROM prefs WHERE key = ?1 AND type = ?2"},
        {&selectKey, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&upsert,
         "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
    };
    for (auto [slot, sql] : statements) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

void SqlitePreferenceStore::finalizeStatements() {
    for (sqlite3_stmt** slot : {&selectValue, &selectKey, &upsert}) {
        sqlite3_finalize(*slot);
        *slot = nullptr;
    }
}

bool SqlitePreferenceStore::reopenWritable() {
    // The read-only connection goes first: connections of one process share the file's WAL index, and one
    // opened read-only would leave the new connection unable to write.
    finalizeStatements();
    sqlite3_close(db);
    Attempt attempt = tryOpen(path);
    const bool writable = attempt.verdict == Verdict::Usable;
    if (!writable) attempt = openReadOnly(path);
    if (attempt.verdict != Verdict::Usable) {
        // The file went away under us: an empty in-memory database keeps the reads and the retries working.
        sqlite3_open_v2(":memory:", &attempt.db, SQLITE_OPEN_READWRITE, nullptr);
        run(attempt.db, kCreateTable);
    }
    db = attempt.db;
    readOnlyConnection = !writable;
    if (!prepareStatements()) {
        log::error("Preferences: cannot prepare a statement on " + path.string() + " (" + sqlite3_errmsg(db) +
                   ")");
        return false;
    }
    return writable;
}

// --- reads and writes --------------------------------------------------------------------------------------

void SqlitePreferenceStore::logFailure(const char* what, const std::string& key) const {
    log::error(std::string("Preferences: cannot ") + what + " \"" + key + "\" in " + path.string() + " (" +
               sqlite3_errmsg(db) + ")");
}

int SqlitePreferenceStore::getInt(const std::string& key) const {
    if (auto it = pending.find(key); it != pending.end()) return it->second.isInt ? it->second.intValue : 0;
    StatementUse use(selectValue);
    bindText(selectValue, 1, key);
    sqlite3_bind_text(selectValue, 2, "int", -1, SQLITE_STATIC);
    int rc = sqlite3_step(selectValue);
    if (rc == SQLITE_ROW) {
        // Nothing validates what an outside editor stored; an out-of-range number reads as the nearest int.
        sqlite3_int64 v = sqlite3_column_int64(selectValue, 0);
        return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
    }
    if (rc != SQLITE_DONE) logFailure("read", key);
    return 0;
}

std::string SqlitePreferenceStore::getString(const std::string& key) const {
    if (auto it = pending.find(key); it != pending.end()) return it->second.isInt ? "" : it->second.text;
    StatementUse use(selectValue);
    bindText(selectValue, 1, key);
    sqlite3_bind_text(selectValue, 2, "string", -1, SQLITE_STATIC);
    int rc = sqlite3_step(selectValue);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(selectValue, 0);
        int bytes = sqlite3_column_bytes(selectValue, 0);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                    : std::string();
    }
    if (rc != SQLITE_DONE) logFailure("read", key);
    return {};
}

bool SqlitePreferenceStore::hasKey(const std::string& key) const {
    if (pending.count(key)) return true;
    StatementUse use(selectKey);
    bindText(selectKey, 1, key);
    int rc = sqlite3_step(selectKey);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) logFailure("read", key);
    return rc == SQLITE_ROW;
}

void SqlitePreferenceStore::setInt(const std::string& key, int value) {
    set(key, {true, value, {}});
}

void SqlitePreferenceStore::setString(const std::string& key, const std::string& value) {
    set(key, {false, 0, value});
}

void SqlitePreferenceStore::set(const std::string& key, Value value) {
    pending[key] = std::move(value);
    std::string error;
    if (tryWrite(error)) return;
    if (!failing) {
        log::error("Preferences: cannot store \"" + key + "\" in " + path.string() + " (" + error +
                   "); kept in memory and tried again");
    }
    failing = true;
}

bool SqlitePreferenceStore::tryWrite(std::string& error) {
    lastTry = clock();
    if (pending.empty()) return true;
    if (readOnlyConnection && !reopenWritable()) {
        error = "the file cannot be written";
        return false;
    }
    // Several kept values go in one transaction, so a failure part-way leaves them all kept.
    const bool several = pending.size() > 1;
    auto fail = [&] {
        error = sqlite3_errmsg(db);
        if (several) run(db, "ROLLBACK");
        return false;
    };
    if (several && run(db, "BEGIN IMMEDIATE") != SQLITE_OK) return fail();
    for (const auto& [key, value] : pending) {
        StatementUse use(upsert);
        bindText(upsert, 1, key);
        sqlite3_bind_text(upsert, 2, value.isInt ? "int" : "string", -1, SQLITE_STATIC);
        if (value.isInt) {
            sqlite3_bind_int(upsert, 3, value.intValue);
        } else {
            bindText(upsert, 3, value.text);
        }
        if (sqlite3_step(upsert) != SQLITE_DONE) return fail();
    }
    if (several && run(db, "COMMIT") != SQLITE_OK) return fail();
    pending.clear();
    if (failing) log::info("Preferences: stored the values kept in memory in " + path.string());
    failing = false;
    return true;
}

bool SqlitePreferenceStore::writePending() {
    std::string error;
    if (tryWrite(error)) return true;
    if (!failing) {
        log::error("Preferences: cannot store " + std::to_string(pending.size()) + " values in " +
                   path.string() + " (" + error + "); kept in memory and tried again");
    }
    failing = true;
    return false;
}

void SqlitePreferenceStore::update() {
    if (!pending.empty() && clock() - lastTry >= kRetryInterval) writePending();
}

// --- save --------------------------------------------------------------------------------------------------

void SqlitePreferenceStore::save() {
    writePending();
    if (readOnlyConnection) return;  // nothing of ours in the log to sync; what is kept waits in memory
    // With synchronous=NORMAL a commit is safe from a killed process but not from power loss; a checkpoint
    // syncs the log, copies it into the file and syncs the file.
    int logFrames = 0;
    int copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
    if (rc != SQLITE_OK || copied < logFrames) {
        log::error("Preferences: cannot save " + path.string() + " (" + sqlite3_errmsg(db) + ")");
        return;
    }
    // SQLite syncs directories only for its journals; the entry of a newly created prefs.db needs it too.
    if (!dirSynced) {
        fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int err = errno;
        if (fd >= 0) {
            dirSynced = ::fsync(fd) == 0;
            err = errno;
            ::close(fd);
        }
        if (!dirSynced) {
            log::error("Preferences: cannot sync the directory of " + path.string() + " (" +
                       std::strerror(err) + ")");
        }
    }
}

}  // namespace platform
