// The JSON-lines analytics sink on real files: line format and order, events before initialise, the
// once-a-second flush, a killed writer, a full disk, an unwritable file, and the optional upload to a local
// HTTP server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/Log.h"
#include "platform/analyticsdk/JsonLinesAnalytics.h"
#include "support/TempDir.h"

using namespace platform;
using nlohmann::json;
using platform::analyticsdk::JsonLinesAnalytics;
namespace fs = std::filesystem;

namespace {

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    // Every line of the file, each parsed on its own (a broken line fails the test).
    std::vector<json> readLines() const {
        std::vector<json> out;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_NO_THROW(out.push_back(json::parse(line))) << line;
        }
        return out;
    }

    // A steady clock the test moves by hand.
    JsonLinesAnalytics::Clock manualClock() {
        return [this] { return std::chrono::steady_clock::time_point(now); };
    }

    testsupport::TempDir scratch{"pillion-analytics"};
    fs::path dir = scratch.path;
    std::string file = (dir / "analytics.jsonl").string();
    std::chrono::steady_clock::duration now{};
};

}  // namespace

TEST_F(JsonLinesAnalyticsTest, EachEventIsOneJsonLineInOrderAfterInitialise) {
    {
        JsonLinesAnalytics sink(file);
        sink.designEvent("Dropped:before:1");
        sink.initialize();
        sink.initialize();  // accepted, same session
        sink.progressionEvent(ProgressionStatus::Complete, "GamePlay", "Level", 12);
        sink.designEvent("LevelComplete:levelNumber:12");
        sink.adEvent(AdAction::FailedShow, AdType::RewardedVideo, "GamePlay", "3");
        sink.designEvent("eventName", 50.f);
        sink.shutdown();
    }
    auto lines = readLines();
    ASSERT_EQ(lines.size(), 5u);
    std::string session = lines[0]["session"];
    EXPECT_EQ(session.size(), 32u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["session"], session);
        EXPECT_EQ(lines[i]["seq"], i);
        EXPECT_TRUE(lines[i]["time"].is_string());
        EXPECT_TRUE(lines[i]["unix_ms"].is_number_integer());
    }
    EXPECT_EQ(lines[0]["kind"], "initialize");
    EXPECT_EQ(lines[1], (json{{"time", lines[1]["time"]},
                              {"unix_ms", lines[1]["unix_ms"]},
                              {"session", session},
                              {"seq", 1},
                              {"kind", "progression"},
                              {"status", "complete"},
                              {"progression01", "GamePlay"},
                              {"progression02", "Level"},
                              {"score", 12}}));
    EXPECT_EQ(lines[2]["kind"], "design");
    EXPECT_EQ(lines[2]["id"], "LevelComplete:levelNumber:12");
    EXPECT_FALSE(lines[2].contains("value"));
    EXPECT_EQ(lines[3]["action"], "failed_show");
    EXPECT_EQ(lines[3]["type"], "rewarded_video");
    EXPECT_EQ(lines[3]["ad_network"], "GamePlay");
    EXPECT_EQ(lines[3]["placement"], "3");
    EXPECT_EQ(lines[4]["value"], 50.0);
}

TEST_F(JsonLinesAnalyticsTest, FlushesOnceASecondOfRealTime) {
    JsonLinesAnalytics sink(file, "", manualClock());
    sink.initialize();
    sink.designEvent("A:a:1");
    now += std::chrono::milliseconds(900);
    sink.update();
    EXPECT_TRUE(readLines().empty());
    EXPECT_EQ(sink.buffered(), 2u);
    now += std::chrono::milliseconds(100);
    sink.update();
    EXPECT_EQ(readLines().size(), 2u);
    sink.designEvent("B:b:1");
    now += std::chrono::milliseconds(999);
    sink.update();
    EXPECT_EQ(readLines().size(), 2u);
    sink.shutdown();  // quit flushes what is left
    EXPECT_EQ(readLines().size(), 3u);
}

TEST_F(JsonLinesAnalyticsTest, EndSessionFlushesAndTheNextInitialiseStartsANewSession) {
    JsonLinesAnalytics sink(file, "", manualClock());
    sink.initialize();
    std::string first = sink.sessionId();
    sink.endSession();
    EXPECT_EQ(readLines().size(), 2u);
    sink.designEvent("Dropped:after:1");
    sink.initialize();
    EXPECT_NE(sink.sessionId(), first);
    sink.flush();
    auto lines = readLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["kind"], "end_session");
    EXPECT_EQ(lines[2]["kind"], "initialize");
    EXPECT_EQ(lines[2]["seq"], 0);
}

TEST_F(JsonLinesAnalyticsTest, AppendsToTheFileOfEarlierRuns) {
    for (int run = 0; run < 2; ++run) {
        JsonLinesAnalytics sink(file);
        sink.initialize();
        sink.designEvent("Run:n:" + std::to_string(run));
        sink.shutdown();
    }
    auto lines = readLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["id"], "Run:n:1");
    EXPECT_NE(lines[0]["session"], lines[2]["session"]);
}

TEST_F(JsonLinesAnalyticsTest, KilledWriterLosesAtMostTheLastSecond) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: an event every 5 ms and a frame-like update, until it is killed.
        JsonLinesAnalytics sink(file);
        sink.initialize();
        for (long i = 0;; ++i) {
            sink.designEvent("Tick:n:" + std::to_string(i));
            sink.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    long long killedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto lines = readLines();  // every line whole and parseable
    ASSERT_GT(lines.size(), 100u);
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i]["seq"], i);  // nothing lost in between
    long long last = lines.back()["unix_ms"];
    EXPECT_GE(last, killedAt - 1000 - 100) << "more than the last second was lost";
}

TEST_F(JsonLinesAnalyticsTest, FullDiskSaysSoOnceAndDropsTheEvents) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    log::Capture logged;
    JsonLinesAnalytics sink("/dev/full");
    sink.initialize();
    for (int i = 0; i < 3; ++i) {
        sink.designEvent("Lost:n:1");
        sink.flush();
    }
    EXPECT_EQ(sink.buffered(), 0u);
    ASSERT_EQ(logged.entries().size(), 1u);
    EXPECT_NE(logged.entries()[0].text.find("events are dropped"), std::string::npos);
    EXPECT_NE(logged.entries()[0].text.find("/dev/full"), std::string::npos);
}

TEST_F(JsonLinesAnalyticsTest, UnwritableFileSaysSoOnceAndTheGameGoesOn) {
    fs::create_directories(file);  // a directory where the file should be
    log::Capture logged;
    JsonLinesAnalytics sink(file);
    sink.initialize();
    for (int i = 0; i < 3; ++i) {
        sink.designEvent("Lost:n:1");
        sink.flush();
    }
    sink.shutdown();
    EXPECT_EQ(logged.entries().size(), 1u);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(JsonLinesAnalyticsTest, OpenPlacesTheFileInTheDataDirWithoutUpload) {
    auto sink = JsonLinesAnalytics::open((dir / "new" / "data").string());
    sink->initialize();
    sink->shutdown();
    EXPECT_EQ(sink->path(), (dir / "new" / "data" / "analytics.jsonl").string());
    EXPECT_TRUE(fs::exists(sink->path()));
}

TEST_F(JsonLinesAnalyticsTest, UploadPostsEachFlushedBatch) {
    httplib::Server server;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::string contentType;
    server.Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        bodies.push_back(req.body);
        contentType = req.get_header_value("Content-Type");
        res.status = 204;
    });
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    for (int i = 0; i < 200 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    {
        JsonLinesAnalytics sink(file, "http://127.0.0.1:" + std::to_string(port) + "/events");
        sink.initialize();
        sink.designEvent("Up:a:1");
        sink.flush();
        sink.designEvent("Up:b:1");
        sink.shutdown();  // waits for the uploads under way
    }
    server.stop();
    serving.join();

    std::lock_guard lock(mutex);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(contentType, "application/x-ndjson");
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bodies[0] + bodies[1], all);
    EXPECT_EQ(json::parse(bodies[1].substr(0, bodies[1].find('\n')))["id"], "Up:b:1");
}

TEST_F(JsonLinesAnalyticsTest, UnreachableUploadIsLoggedOnceAndTheFileStillFills) {
    log::Capture logged;
    {
        JsonLinesAnalytics sink(file, "http://127.0.0.1:9/events");  // the discard port: nothing listens
        sink.initialize();
        sink.flush();
        sink.designEvent("Up:a:1");
        sink.shutdown();
    }
    EXPECT_EQ(readLines().size(), 2u);
    int uploadLines = 0;
    for (const auto& e : logged.entries())
        if (e.text.find("Analytics upload to http://127.0.0.1:9/events failed") == 0) ++uploadLines;
    EXPECT_EQ(uploadLines, 1);
}
