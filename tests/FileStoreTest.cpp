// The data dir's small files, on a real directory: whole reads under a bound, replacement that leaves the old
// file or the new one and nothing beside it, and the things a name must never open or follow.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/DataDirFileStore.h"
#include "platform/Log.h"
#include "support/TempDir.h"

using platform::DataDirFileStore;
using platform::FileStore;
using Status = FileStore::ReadStatus;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(DataDirFileStore, ReplacesWholeAndLeavesNothingBeside) {
    testsupport::TempDir dir;
    DataDirFileStore store(dir.path / "data");  // created on the first write
    EXPECT_EQ(store.read("mission.json", 100).status, Status::Missing);
    ASSERT_TRUE(store.write("mission.json", "first"));
    ASSERT_TRUE(store.write("mission.json", "second, longer"));
    auto r = store.read("mission.json", 100);
    EXPECT_EQ(r.status, Status::Read);
    EXPECT_EQ(r.bytes, "second, longer") << "read back before it is on the disk";
    store.flush();
    EXPECT_EQ(listing(dir.path / "data"), std::vector<std::string>{"mission.json"});
    EXPECT_EQ(DataDirFileStore(dir.path / "data").read("mission.json", 100).bytes, "second, longer")
        << "and on the disk for the next launch";

    // A write cut short by a kill leaves its aside file; the saved one reads as before, the next write wins.
    put(dir.path / "data" / "mission.json.tmp", "half of a thi");
    EXPECT_EQ(store.read("mission.json", 100).bytes, "second, longer");
    ASSERT_TRUE(store.write("mission.json", "third"));
    EXPECT_EQ(store.read("mission.json", 100).bytes, "third");
    store.flush();
    EXPECT_EQ(listing(dir.path / "data"), std::vector<std::string>{"mission.json"});

    store.remove("mission.json");
    EXPECT_EQ(store.read("mission.json", 100).status, Status::Missing);
    store.remove("mission.json");  // gone already: nothing happens
    store.flush();
    EXPECT_TRUE(listing(dir.path / "data").empty());
}

TEST(DataDirFileStore, ReadsNothingOfAFileOverTheBound) {
    testsupport::TempDir dir;
    DataDirFileStore store(dir.path);
    const struct {
        size_t size;
        Status status;
    } cases[] = {{0, Status::Read}, {16, Status::Read}, {17, Status::TooLarge}, {1 << 20, Status::TooLarge}};
    for (const auto& c : cases) {
        put(dir.path / "f", std::string(c.size, 'x'));
        auto r = store.read("f", 16);
        EXPECT_EQ(r.status, c.status) << c.size << " bytes";
        EXPECT_EQ(r.bytes.size(), c.status == Status::Read ? c.size : 0u) << c.size << " bytes";
    }
}

TEST(DataDirFileStore, RefusesAFifoADirectoryAndALinkUnderTheName) {
    testsupport::TempDir dir;
    DataDirFileStore store(dir.path);
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0644), 0);  // opening it blocking would hang the game
    fs::create_directory(dir.path / "folder");
    put(dir.path / "target", "somebody else's file");
    fs::create_symlink(dir.path / "target", dir.path / "link");
    for (const char* name : {"fifo", "folder", "link"}) {
        auto r = store.read(name, 100);
        EXPECT_EQ(r.status, Status::Unreadable) << name;
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
    }
    // Writing over the link replaces the link, never the file it points at.
    ASSERT_TRUE(store.write("link", "ours"));
    store.flush();
    EXPECT_EQ(store.read("target", 100).bytes, "somebody else's file");
    EXPECT_EQ(store.read("link", 100).bytes, "ours");
}

TEST(DataDirFileStore, AFailingWriteKeepsTheOldFileAndLogsOncePerOutage) {
    testsupport::TempDir dir;
    DataDirFileStore store(dir.path);
    ASSERT_TRUE(store.write("mission.json", "old"));
    store.flush();
    // The aside name taken by a directory: the write cannot be made (as a full or read-only disk would).
    fs::create_directory(dir.path / "mission.json.tmp");
    platform::log::setConsole(false);
    platform::log::Capture log;
    store.write("mission.json", "new");
    store.flush();
    EXPECT_FALSE(store.write("mission.json", "newer")) << "the last write failed";
    store.flush();
    EXPECT_EQ(store.read("mission.json", 100).bytes, "old");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("mission.json.tmp"), std::string::npos) << log.lines()[0];
    fs::remove(dir.path / "mission.json.tmp");
    store.write("mission.json", "new");
    store.flush();
    EXPECT_TRUE(store.write("mission.json", "new"));
    store.flush();
    EXPECT_EQ(store.read("mission.json", 100).bytes, "new");
    EXPECT_EQ(log.lines().size(), 2u) << "and one line when it works again";
}

TEST(FileStore, NamesArePlainFileNames) {
    for (const char* good : {"mission.json", "a", "best-times_2.txt"})
        EXPECT_TRUE(FileStore::validName(good));
    for (const char* bad : {"", ".hidden", "../prefs.db", "dir/file", "/etc/passwd", "a b", "tab\t"})
        EXPECT_FALSE(FileStore::validName(bad)) << bad;
}
