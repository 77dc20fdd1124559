// The developer log's file: rotation at its size limit, and a data dir holding something that is not a file
// under its name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace log = platform::log;

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { log::setConsole(false); }
    void TearDown() override { log::closeFile(); }
    testsupport::TempDir dir{"pillion-log"};
};

// Two and a half limits' worth of lines: the newest in pillion.log, two older files, nothing beyond.
TEST_F(LogFileTest, RotatesAtTheLimitKeepingTwoOldFiles) {
    log::openFile(dir.path.string());
    const std::string line(1000, 'l');
    const size_t lines = log::kRotateBytes * 7 / 2 / line.size();
    for (size_t i = 0; i < lines; ++i) log::info(line);
    log::info("the last line");
    log::closeFile();
    for (const char* name : {"pillion.log", "pillion.1.log", "pillion.2.log"}) {
        ASSERT_TRUE(fs::exists(dir.path / name)) << name;
        EXPECT_LE(fs::file_size(dir.path / name), log::kRotateBytes) << name;
    }
    EXPECT_FALSE(fs::exists(dir.path / "pillion.3.log"));
    EXPECT_GT(fs::file_size(dir.path / "pillion.1.log"), log::kRotateBytes - 2 * line.size());
    size_t entries = 0;
    for (auto& e : fs::directory_iterator(dir.path))
        entries += e.path().filename().string().find("pillion") == 0;
    EXPECT_EQ(entries, 3u);
}

TEST_F(LogFileTest, FifoIsRefusedWithOneLine) {
    ASSERT_EQ(mkfifo((dir.path / "pillion.log").c_str(), 0644), 0);
    log::Capture cap;
    log::openFile(dir.path.string());
    log::info("goes to the console only");
    ASSERT_EQ(cap.entries().size(), 2u);
    EXPECT_EQ(cap.entries()[0].text,
              "cannot open the log file " + (dir.path / "pillion.log").string() + ": not a regular file");
}

}  // namespace
