// The SQLite preference store on real files in a temporary directory, and the string-setting rule.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontend/PrefKeys.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "support/FailingVfs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::MemoryPreferenceStore;
using platform::PreferenceStore;
using platform::SqlitePreferenceStore;
using platform::log::Capture;
using platform::log::Level;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file directly, as an outside tool would. Fails the test on an error.
void execSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Rows of a query on a file, columns joined with '|' as the sqlite3 tool prints them.
std::vector<std::string> queryRows(const fs::path& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char* t = sqlite3_column_text(stmt, c);
            row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

class PreferencesTest : public ::testing::Test {
protected:
    std::unique_ptr<PreferenceStore> open() { return SqlitePreferenceStore::open(dataDir); }
    fs::path dbFile() const { return dataDir / "prefs.db"; }

    // Files in the data dir whose names start with prefs.db.corrupt-.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        if (!fs::is_directory(dataDir)) return out;
        for (auto& e : fs::directory_iterator(dataDir)) {
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) out.push_back(e.path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::TempDir root{"pillion-prefs"};
    fs::path dataDir = root.path / "share" / "pillion";  // not there yet: open() creates it
};

// --- values ------------------------------------------------------------------------------------------------

struct Write {
    bool isInt;
    std::string key;
    int intValue;
    std::string stringValue;
};
Write setInt(std::string key, int v) {
    return {true, std::move(key), v, {}};
}
Write setString(std::string key, std::string v) {
    return {false, std::move(key), 0, std::move(v)};
}

struct ValueCase {
    const char* name;
    std::vector<Write> writes;
    std::string key;
    int expectInt;
    std::string expectString;
    bool expectHas;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

// Quotes, SQL, UTF-8 and an embedded NUL: only bound parameters keep every byte.
const std::string kAwkward = std::string("it's \"On\"'); DROP TABLE prefs; --\xc3\xa9") + '\0' + "tail";

const ValueCase kValueCases[] = {
    {"AbsentInt", {}, "OpenLevels", 0, "", false},
    {"AbsentString", {setInt("OpenLevels", 4)}, "Music", 0, "", false},
    {"Int", {setInt("OpenLevels", 7)}, "OpenLevels", 7, "", true},
    {"String", {setString("Music", "On")}, "Music", 0, "On", true},
    {"IntMin", {setInt("k", INT_MIN)}, "k", INT_MIN, "", true},
    {"IntMax", {setInt("k", INT_MAX)}, "k", INT_MAX, "", true},
    {"StoredEmptyStringIsAKey", {setString("Viber", "")}, "Viber", 0, "", true},
    {"AwkwardStringKeepsEveryByte", {setString("Sound", kAwkward)}, "Sound", 0, kAwkward, true},
    {"AwkwardKey", {setInt(kAwkward, 3)}, kAwkward, 3, "", true},
    {"LastWriteWins", {setInt("OpenLevels", 2), setInt("OpenLevels", 3)}, "OpenLevels", 3, "", true},
    {"IntReplacedByString", {setInt("k", 5), setString("k", "Off")}, "k", 0, "Off", true},
    {"StringReplacedByInt", {setString("k", "On"), setInt("k", 2)}, "k", 2, "", true},
};

class PreferenceValues : public PreferencesTest, public ::testing::WithParamInterface<ValueCase> {};

// Each case is read back from the live store and again after closing and reopening the file.
TEST_P(PreferenceValues, ReadBackLiveAndAfterReopen) {
    const ValueCase& c = GetParam();
    Capture cap;
    {
        auto store = open();
        ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
        for (const Write& w : c.writes) {
            if (w.isInt) {
                store->setInt(w.key, w.intValue);
            } else {
                store->setString(w.key, w.stringValue);
            }
        }
        EXPECT_EQ(store->getInt(c.key), c.expectInt);
        EXPECT_EQ(store->getString(c.key), c.expectString);
        EXPECT_EQ(store->hasKey(c.key), c.expectHas);
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getInt(c.key), c.expectInt);
    EXPECT_EQ(reopened->getString(c.key), c.expectString);
    EXPECT_EQ(reopened->hasKey(c.key), c.expectHas);
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceValues, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is what the documentation promises, so a player or a developer can inspect it with sqlite3.
TEST_F(PreferencesTest, FileHasTheDocumentedLayout) {
    {
        auto store = open();
        store->setInt("OpenLevels", 5);
        store->setString("Music", "Off");
        store->save();
    }
    EXPECT_EQ(
        queryRows(dbFile(), "SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
        std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type "
                                 "IN ('int','string')), value NOT NULL)"});
    EXPECT_EQ(queryRows(dbFile(), "SELECT key, type, value, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Music|string|Off|text", "OpenLevels|int|5|integer"}));
    EXPECT_EQ(queryRows(dbFile(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

// --- durability --------------------------------------------------------------------------------------------

// The privacy acceptance is written and saved, then the process dies without any chance to clean up.
TEST_F(PreferencesTest, SavedValueSurvivesKillRightAfterSave) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto store = open();
        store->setInt(prefkeys::kPrivPolicy, 2);
        store->setString(prefkeys::kMusic, "Off");
        store->save();
        // Not saved: a plain write is its own committed transaction and must survive the kill as well.
        store->setInt(prefkeys::kOpenLevels, 3);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child died before saving";
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Capture cap;
    auto store = open();
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    EXPECT_EQ(store->getInt(prefkeys::kPrivPolicy), 2);
    EXPECT_EQ(store->getString(prefkeys::kMusic), "Off");
    EXPECT_EQ(store->getInt(prefkeys::kOpenLevels), 3);
    EXPECT_TRUE(cap.lines().empty());
}

// --- damaged files -----------------------------------------------------------------------------------------

struct CorruptCase {
    const char* name;
    std::function<void(const fs::path& file)> make;  // leaves a damaged prefs.db at `file`
    bool withLog;                                    // also leave a prefs.db-wal of garbage beside it
};
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

std::string garbage(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (auto& ch : s) {
        seed = seed * 1103515245u + 12345u;
        ch = static_cast<char>(seed >> 16);
    }
    return s;
}

const CorruptCase kCorruptCases[] = {
    {"GarbageBytes", [](const fs::path& f) { writeBytes(f, garbage(4096, 1)); }, false},
    {"GarbageBytesWithLog", [](const fs::path& f) { writeBytes(f, garbage(8192, 2)); }, true},
    {"TableWithOtherColumns",
     [](const fs::path& f) {
         execSql(f, "CREATE TABLE prefs(k, v); INSERT INTO prefs VALUES ('Music', 'On');");
     },
     false},
    {"TableWithoutPrimaryKey",
     [](const fs::path& f) {
         execSql(f, "CREATE TABLE prefs(key TEXT, type TEXT NOT NULL, value NOT NULL);");
     },
     false},
    {"PrefsIsAView",
     [](const fs::path& f) { execSql(f, "CREATE TABLE t(x); CREATE VIEW prefs AS SELECT x FROM t;"); },
     false},
    {"DamagedPage",
     [](const fs::path& f) {
         // A valid store, then its table's pages overwritten: the header still says SQLite.
         execSql(f,
                 "PRAGMA page_size = 1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK "
                 "(type IN ('int','string')), value NOT NULL); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                 "SELECT i + 1 FROM n WHERE i < 200) INSERT INTO prefs SELECT 'key' || i, 'int', i FROM n;");
         std::string bytes = readBytes(f);
         ASSERT_GT(bytes.size(), 4096u);
         bytes.replace(1024, 2048, garbage(2048, 3));
         writeBytes(f, bytes);
     },
     false},
};

class CorruptPreferences : public PreferencesTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPreferences, MovedAsideWithOneErrorAndStartedEmpty) {
    const CorruptCase& c = GetParam();
    fs::create_directories(dataDir);
    c.make(dbFile());
    const std::string original = readBytes(dbFile());
    const std::string logBytes = garbage(1000, 9);
    if (c.withLog) writeBytes(fs::path(dbFile().string() + "-wal"), logBytes);

    Capture cap;
    auto store = open();
    ASSERT_EQ(cap.entries().size(), 1u) << ::testing::PrintToString(cap.lines());
    EXPECT_EQ(cap.entries()[0].level, Level::Error);
    EXPECT_NE(cap.entries()[0].text.find(dbFile().string()), std::string::npos) << cap.entries()[0].text;

    // The damaged file and its log keep their bytes; a -shm index SQLite built beside them may go along.
    std::vector<fs::path> moved = movedAside();
    std::erase_if(moved, [](const fs::path& p) { return p.string().ends_with("-shm"); });
    ASSERT_EQ(moved.size(), c.withLog ? 2u : 1u);
    EXPECT_NE(cap.entries()[0].text.find(moved[0].string()), std::string::npos) << cap.entries()[0].text;
    EXPECT_TRUE(readBytes(moved[0]) == original) << "the moved file lost its original bytes";
    if (c.withLog) {
        EXPECT_EQ(moved[1], fs::path(moved[0].string() + "-wal"));
        EXPECT_TRUE(readBytes(moved[1]) == logBytes) << "the moved log lost its original bytes";
    }

    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    EXPECT_FALSE(store->hasKey("Music"));
    EXPECT_FALSE(store->hasKey("key1"));
    store->setInt(prefkeys::kOpenLevels, 4);
    store.reset();

    Capture again;
    auto reopened = open();
    EXPECT_EQ(reopened->getInt(prefkeys::kOpenLevels), 4);
    EXPECT_TRUE(again.lines().empty()) << again.lines().front();
    EXPECT_TRUE(readBytes(moved[0]) == original);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptPreferences, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite treats an empty file as an empty database; so do we (a crash while creating it can leave one).
TEST_F(PreferencesTest, EmptyFileIsNotCorrupt) {
    fs::create_directories(dataDir);
    writeBytes(dbFile(), "");
    Capture cap;
    auto store = open();
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_TRUE(movedAside().empty());
    store->setString(prefkeys::kViber, "On");
    EXPECT_EQ(store->getString(prefkeys::kViber), "On");
}

// A file that merely cannot be used right now is never treated as corrupt: it stays where it is, and the
// game runs on memory for this launch.
struct UnavailableCase {
    const char* name;
    // Prepares the situation in the data dir; returns what ends it before the file is checked again.
    std::function<std::function<void()>(const fs::path& dataDir)> make;
};
void PrintTo(const UnavailableCase& c, std::ostream* os) {
    *os << c.name;
}

const UnavailableCase kUnavailableCases[] = {
    {"DataDirIsAFile",
     [](const fs::path& dir) -> std::function<void()> {
         fs::create_directories(dir.parent_path());
         writeBytes(dir, "not a directory");
         return [] {};
     }},
    {"PrefsDbIsADirectory",
     [](const fs::path& dir) -> std::function<void()> {
         fs::create_directories(dir / "prefs.db");
         return [] {};
     }},
    // Opening a FIFO for reading would wait for a writer that never comes.
    {"PrefsDbIsAFifo",
     [](const fs::path& dir) -> std::function<void()> {
         fs::create_directories(dir);
         EXPECT_EQ(mkfifo((dir / "prefs.db").c_str(), 0644), 0);
         return [] {};
     }},
    {"PrefsDbIsADevice",
     [](const fs::path& dir) -> std::function<void()> {
         fs::create_directories(dir);
         fs::create_symlink("/dev/zero", dir / "prefs.db");
         return [] {};
     }},
    {"LockedByAnotherProcess",
     [](const fs::path& dir) -> std::function<void()> {
         auto store = SqlitePreferenceStore::open(dir);
         store->setInt(prefkeys::kOpenLevels, 9);
         store.reset();
         sqlite3* holder = nullptr;
         EXPECT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &holder), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                                nullptr),
                   SQLITE_OK);
         return [holder] {
             sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
             sqlite3_close(holder);
         };
     }},
};

class UnavailablePreferences : public PreferencesTest,
                               public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(UnavailablePreferences, FallsBackToMemoryAndLeavesTheFileAlone) {
    std::function<void()> release = GetParam().make(dataDir);
    Capture cap;
    auto store = open();
    ASSERT_EQ(cap.entries().size(), 1u) << ::testing::PrintToString(cap.lines());
    EXPECT_EQ(cap.entries()[0].level, Level::Error);
    ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    store->setString(prefkeys::kSound, "Off");
    EXPECT_EQ(store->getString(prefkeys::kSound), "Off");
    EXPECT_TRUE(movedAside().empty());
    release();
    if (std::string(GetParam().name) == "LockedByAnotherProcess") {
        EXPECT_EQ(open()->getInt(prefkeys::kOpenLevels), 9);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnavailablePreferences, ::testing::ValuesIn(kUnavailableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A later version may add a column: the three known ones are read and written, the rest is left alone.
TEST_F(PreferencesTest, ExtraColumnIsToleratedAndKept) {
    fs::create_directories(dataDir);
    execSql(
        dbFile(),
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','string')), "
        "value NOT NULL, note TEXT DEFAULT 'new'); INSERT INTO prefs VALUES ('OpenLevels', 'int', 7, 'x');");
    Capture cap;
    {
        auto store = open();
        ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
        EXPECT_EQ(store->getInt(prefkeys::kOpenLevels), 7);
        store->setInt(prefkeys::kOpenLevels, 8);
        store->setString(prefkeys::kMusic, "Off");
    }
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
    EXPECT_TRUE(movedAside().empty());
    EXPECT_EQ(queryRows(dbFile(), "SELECT key, value, note FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Music|Off|new", "OpenLevels|8|x"}));
}

// --- writes that fail --------------------------------------------------------------------------------------

// A write that fails stays in memory: reads return it, one line says so, and it lands with the next write,
// on the periodic retry, or at quit, whichever comes first once the disk takes it.
TEST_F(PreferencesTest, FailedWritesAreKeptAndRetried) {
    testsupport::FailingVfs vfs;
    auto opened = open();
    auto* store = dynamic_cast<SqlitePreferenceStore*>(opened.get());
    ASSERT_NE(store, nullptr);
    auto now = std::chrono::steady_clock::time_point{};
    store->setClock([&now] { return now; });
    store->setInt(prefkeys::kOpenLevels, 2);
    auto onDisk = [&](const std::string& key) {
        auto rows = queryRows(dbFile(), "SELECT value FROM prefs WHERE key = '" + key + "'");
        return rows.empty() ? std::string("absent") : rows.front();
    };

    Capture cap;
    vfs.failWrites(-1);
    store->setInt(prefkeys::kOpenLevels, 3);
    store->setString(prefkeys::kMusic, "Off");
    store->setInt(prefkeys::kOpenLevels, 4);
    EXPECT_GT(vfs.failedWrites(), 0);
    EXPECT_EQ(store->getInt(prefkeys::kOpenLevels), 4);
    EXPECT_EQ(store->getString(prefkeys::kMusic), "Off");
    EXPECT_TRUE(store->hasKey(prefkeys::kMusic));
    EXPECT_EQ(store->pendingCount(), 2u);
    EXPECT_EQ(onDisk(prefkeys::kOpenLevels), "2");
    ASSERT_EQ(cap.entries().size(), 1u) << ::testing::PrintToString(cap.lines());
    EXPECT_EQ(cap.entries()[0].level, Level::Error);
    EXPECT_NE(cap.entries()[0].text.find("\"OpenLevels\""), std::string::npos) << cap.entries()[0].text;
    EXPECT_FALSE(store->writePending());
    now += std::chrono::seconds(6);
    store->update();  // still failing: tried, and quiet
    EXPECT_EQ(cap.entries().size(), 1u);

    // The disk takes writes again: nothing lands before the retry is due, everything lands when it is.
    vfs.failWrites(0);
    now += std::chrono::seconds(4);
    store->update();
    EXPECT_EQ(onDisk(prefkeys::kOpenLevels), "2");
    now += std::chrono::seconds(1);
    store->update();
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(onDisk(prefkeys::kOpenLevels), "4");
    EXPECT_EQ(onDisk(prefkeys::kMusic), "Off");
    EXPECT_EQ(cap.entries().size(), 2u);

    // A failure part-way through a batch keeps the whole batch; the next write takes it along.
    vfs.failWrites(-1);
    store->setInt(prefkeys::kIsRated, 1);
    store->setString(prefkeys::kSound, "Off");
    vfs.failWrites(1);
    EXPECT_FALSE(store->writePending());
    store->setInt(prefkeys::kOpenLevels, 5);
    EXPECT_EQ(store->pendingCount(), 0u);
    opened.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt(prefkeys::kIsRated), 1);
    EXPECT_EQ(reopened->getString(prefkeys::kSound), "Off");
    EXPECT_EQ(reopened->getInt(prefkeys::kOpenLevels), 5);
}

// --- files that can be read but not written ----------------------------------------------------------------

struct ReadOnlyCase {
    const char* name;
    mode_t dirMode;
    mode_t fileMode;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlyPreferences : public PreferencesTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// Runs `body` in a child process that cannot write what root owns (root writes anything, so a root test run
// drops to nobody there); `body` returns "" or what went wrong. `pause` is called by the child between its
// two halves, while the parent runs `between`.
std::string inChild(const std::function<std::string(const std::function<void()>& pause)>& body,
                    const std::function<void()>& between) {
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        auto pause = [&] {
            char b = 'p';
            if (write(toParent[1], &b, 1) != 1 || read(toChild[0], &b, 1) != 1) _exit(4);
        };
        std::string failure = body(pause);
        failure = (failure.empty() ? "ok" : failure);
        if (write(toParent[1], failure.data(), failure.size()) < 0) _exit(5);
        _exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    std::string out;
    char buf[256];
    ssize_t n;
    bool paused = false;
    while ((n = read(toParent[0], buf, sizeof buf)) > 0) {
        out.append(buf, static_cast<size_t>(n));
        if (!paused && out.rfind("p", 0) == 0) {
            paused = true;
            out.erase(0, 1);
            between();
            char b = 'c';
            if (write(toChild[1], &b, 1) != 1) break;
        }
    }
    close(toParent[0]);
    close(toChild[1]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed, status " + std::to_string(status);
    return out == "ok" ? "" : out;
}

// The player's progress is shown from a file the game cannot write; changes wait in memory and land once the
// file can be written again.
TEST_P(ReadOnlyPreferences, StoredProgressIsShownAndChangesWaitInMemory) {
    const ReadOnlyCase& c = GetParam();
    {
        auto store = open();
        store->setInt(prefkeys::kOpenLevels, 7);
        store->setInt(prefkeys::kPrivPolicy, 2);
    }
    fs::permissions(root.path, fs::perms::all);
    fs::permissions(dataDir.parent_path(), fs::perms::all);
    fs::permissions(dbFile(), static_cast<fs::perms>(c.fileMode));
    fs::permissions(dataDir, static_cast<fs::perms>(c.dirMode));

    std::string failure = inChild(
        [&](const std::function<void()>& pause) -> std::string {
            Capture cap;
            auto opened = open();
            auto* store = dynamic_cast<SqlitePreferenceStore*>(opened.get());
            if (!store) return "not the SQLite store: " + ::testing::PrintToString(cap.lines());
            if (!store->readOnly()) return "not read-only";
            if (store->getInt(prefkeys::kOpenLevels) != 7) return "OpenLevels is not 7";
            if (store->getInt(prefkeys::kPrivPolicy) != 2) return "PrivPolicy is not 2";
            store->setInt(prefkeys::kOpenLevels, 8);
            store->save();
            if (store->getInt(prefkeys::kOpenLevels) != 8) return "the change is not kept";
            if (store->writePending()) return "a write to a read-only file reported success";
            if (cap.entries().size() != 1 || cap.entries()[0].text.find("read-only") == std::string::npos)
                return "not one line saying read-only: " + ::testing::PrintToString(cap.lines());
            pause();  // the parent makes the file writable
            if (!store->writePending()) return "the kept change did not land once the file was writable";
            if (store->readOnly()) return "still read-only";
            opened.reset();
            if (open()->getInt(prefkeys::kOpenLevels) != 8) return "the change is not in the file";
            return "";
        },
        [&] {
            fs::permissions(dataDir, fs::perms::all);
            fs::permissions(dbFile(), fs::perms::all);
        });
    EXPECT_EQ(failure, "");
    fs::permissions(dataDir, fs::perms::all);
    EXPECT_EQ(open()->getInt(prefkeys::kOpenLevels), 8);
    EXPECT_TRUE(movedAside().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyPreferences,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0777, 0444},
                                           ReadOnlyCase{"ReadOnlyDir", 0555, 0444}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the string-setting rule -------------------------------------------------------------------------------

TEST(PrefKeys, SettingIsOnOnlyForExactlyOn) {
    const std::pair<std::string, bool> cases[] = {
        {"On", true},   {"Off", false}, {"on", false}, {"ON", false},   {"On ", false},
        {" On", false}, {"", false},    {"1", false},  {"true", false},
    };
    for (const auto& [value, on] : cases) EXPECT_EQ(prefkeys::isOn(value), on) << '"' << value << '"';
}

}  // namespace
