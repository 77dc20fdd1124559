// The JSON-lines analytics sink on real files: line format and order, events before initialise, the
// once-a-second flush, a killed writer, files that are not regular files, rotation, and the optional upload
// to a local HTTP server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/Log.h"
#include "platform/analyticsdk/JsonLinesAnalytics.h"
#include "support/TempDir.h"

using namespace platform;
using nlohmann::json;
using platform::analyticsdk::JsonLinesAnalytics;
namespace fs = std::filesystem;

namespace {

// Events collect in the sink's buffer and reach the file through flush(), an update() once a
// second has passed, endSession() or shutdown(). The tests drive these steps and then read the
// real file back from a scratch directory. Given a collector URL, the sink also posts each flushed
// batch, and what the collector did not take goes into a spool file that the next sink on the same
// file sends. Events count only between initialize() and the end of the session, so each test
// initialises first and flushes or shuts down before it compares lines.
class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    // Every line of the file, each parsed on its own (a broken line fails the test).
    std::vector<json> readLines() const {
        // A file that does not exist yet gives an empty list, which the flush test relies on
        // before the first write. A line that does not parse is reported and left out of the
        // result, so the indexes after it shift.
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
        // The lambda reads now on every call, so advancing the member is seen by a sink already
        // built. It holds the fixture's this and must not outlive it.
        return [this] { return std::chrono::steady_clock::time_point(now); };
    }

    // The order of these members matters: dir is initialised from scratch, and file from dir.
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
    // Four events plus one initialize line: the event before initialise and the second
    // initialize() leave no trace.
    ASSERT_EQ(lines.size(), 5u);
    std::string session = lines[0]["session"];
    EXPECT_EQ(session.size(), 32u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["session"], session);
        // The number starts at 0 with the initialize line and rises by one per line, so a gap
        // would reveal a lost event.
        EXPECT_EQ(lines[i]["seq"], i);
        EXPECT_TRUE(lines[i]["time"].is_string());
        EXPECT_TRUE(lines[i]["unix_ms"].is_number_integer());
    }
    EXPECT_EQ(lines[0]["kind"], "initialize");
    // Comparing the whole object also catches extra fields. The two time fields vary from run to
    // run, so they are copied from the line itself.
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
    // The overload without a number leaves the field out instead of writing a zero; the last event
    // shows it with 50.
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
    // The initialize record and one event are still waiting at 900 ms; the next step reaches
    // exactly 1000 ms, which is enough to flush.
    EXPECT_EQ(sink.buffered(), 2u);
    now += std::chrono::milliseconds(100);
    sink.update();
    EXPECT_EQ(readLines().size(), 2u);
    sink.designEvent("B:b:1");
    // The second is counted from the last flush, so at 999 ms the new event is still held back.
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
    // The clock has not moved, so it was endSession() itself that wrote both lines, initialize and
    // end_session.
    EXPECT_EQ(readLines().size(), 2u);
    sink.designEvent("Dropped:after:1");
    sink.initialize();
    EXPECT_NE(sink.sessionId(), first);
    // The manual clock stands still, so an explicit flush is needed to bring the new session's
    // first line to disk.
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
    // The child never leaves its loop, so it cannot return into the test runner and run the rest
    // of the tests a second time.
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
    // In 2.6 s at least two one-second flushes fall due, and at 5 ms per event the file should
    // hold several hundred lines, far above the 100 required below.
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    // The system clock is used because it has to be compared with the unix_ms the child wrote; a
    // steady clock has no fixed relation to it.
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
    // One second is the flush interval, and the extra 100 ms allow for the child's sleep and
    // scheduling.
    EXPECT_GE(last, killedAt - 1000 - 100) << "more than the last second was lost";
}

// Something under the file's name that is not a regular file (a directory; a FIFO, which would hold open()
// until a reader came; a device) is never written: one line, the events are dropped, the game goes on.
TEST_F(JsonLinesAnalyticsTest, NotARegularFileIsRefusedWithOneLine) {
    const fs::path fifo = dir / "fifo" / "analytics.jsonl";
    const fs::path directory = dir / "directory" / "analytics.jsonl";
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(directory);
    for (const std::string& path : {directory.string(), fifo.string(), std::string("/dev/full")}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the single expected line is counted per sink and not
        // over the whole loop.
        log::Capture logged;
        {
            JsonLinesAnalytics sink(path);
            sink.initialize();
            for (int i = 0; i < 3; ++i) {
                sink.designEvent("Lost:n:1");
                sink.flush();
            }
            // The events are discarded, not kept for a later attempt, so a sink that cannot write
            // does not grow in memory.
            EXPECT_EQ(sink.buffered(), 0u);
            sink.shutdown();
        }
        ASSERT_EQ(logged.lines().size(), 1u) << ::testing::PrintToString(logged.lines());
        EXPECT_EQ(logged.lines()[0],
                  "Analytics: cannot use " + path + " (not a regular file); events are dropped");
    }
    // The refused objects must still be what they were: the sink may not delete or replace them to
    // make room for its file.
    EXPECT_TRUE(fs::is_directory(directory));
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(JsonLinesAnalyticsTest, OpenPlacesTheFileInTheDataDirWithoutUpload) {
    // Neither new nor data exists at this point, so the missing directories have to be created on
    // the way to the first write.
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
        // The handler runs on a server thread while the test owns the vector, so both sides take
        // the mutex.
        std::lock_guard lock(mutex);
        bodies.push_back(req.body);
        contentType = req.get_header_value("Content-Type");
        res.status = 204;
    });
    // Binding comes before the thread starts, so the port is known when the sink's URL is put
    // together.
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    for (int i = 0; i < 200 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    {
        JsonLinesAnalytics sink(file, "http://127.0.0.1:" + std::to_string(port) + "/events");
        sink.initialize();
        sink.designEvent("Up:a:1");
        // This makes the first batch, initialize and Up:a:1. Shutdown flushes Up:b:1 as the
        // second, hence two bodies.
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
    // The uploads carry the same bytes as the file, in the same order, so joining the bodies must
    // reproduce it.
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
    // Two batches were flushed, one by flush() and one by shutdown(), yet the failure is logged a
    // single time.
    EXPECT_EQ(uploadLines, 1);
}

namespace {

// A collector that accepts connections and never answers: the kernel completes each handshake from the
// listen backlog, so a request is sent and then waits for good.
class SilentCollector {
public:
    SilentCollector() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port was left at zero, so the kernel picks a free one and getsockname reads back
        // which.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 64) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            ADD_FAILURE() << "no listening socket";
        port = ntohs(addr.sin_port);
    }
    ~SilentCollector() { ::close(fd); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/events"; }

private:
    int fd = -1;
    int port = 0;
};

// A collector that answers 204 and keeps every body.
class Collector {
public:
    Collector() {
        server.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            received += req.body;
            res.status = 204;
        });
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 200 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // stop() makes listen_after_bind() return; without it the join would wait forever, and
    // destroying a thread that was not joined would terminate the program.
    ~Collector() {
        server.stop();
        serving.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/events"; }
    std::string body() {
        std::lock_guard lock(mutex);
        return received;
    }

private:
    httplib::Server server;
    std::mutex mutex;
    std::string received;
    int port = 0;
    std::thread serving;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A collector that never answers holds up the quit by the upload limit at most; what it did not take is
// spooled, and the next launch sends it to a collector that answers, then drops the spool.
TEST_F(JsonLinesAnalyticsTest, DeadCollectorCostsTheQuitLimitAndTheNextLaunchSendsWhatWasKept) {
    const fs::path spool = dir / JsonLinesAnalytics::kSpoolName;
    std::string session;
    {
        SilentCollector dead;
        log::Capture logged;
        JsonLinesAnalytics sink(file, dead.url());
        sink.initialize();
        session = sink.sessionId();
        // With the initialize record this makes six events in five batches, the count the log line
        // has to name.
        for (int i = 0; i < 5; ++i) {
            sink.designEvent("Kept:n:" + std::to_string(i));
            sink.flush();
        }
        auto start = std::chrono::steady_clock::now();
        sink.shutdown();
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, JsonLinesAnalytics::kQuitUploadLimit + std::chrono::milliseconds(300));
        ASSERT_EQ(logged.entries().size(), 1u) << ::testing::PrintToString(logged.lines());
        EXPECT_NE(logged.lines()[0].find("6 events not sent are kept in " + spool.string()),
                  std::string::npos)
            << logged.lines()[0];
    }
    ASSERT_TRUE(fs::exists(spool));
    EXPECT_EQ(slurp(spool), slurp(file)) << "the spool holds every line the file got";

    Collector live;
    {
        JsonLinesAnalytics sink(file, live.url());
        // No event has been recorded yet, so whatever arrives here is the spool, sent by the new
        // sink without waiting for initialize(). The wait is limited to about 2 s.
        for (int i = 0; i < 400 && live.body().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sink.initialize();
        sink.designEvent("Next:n:1");
        sink.shutdown();
    }
    const std::string got = live.body();
    std::vector<json> lines;
    std::istringstream in(got);
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    // Six kept lines come first, at indexes 0 to 5, then the new session's initialize and its one
    // event.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0]["session"], session);
    EXPECT_EQ(lines[5]["id"], "Kept:n:4");
    EXPECT_NE(lines[6]["session"], session);
    EXPECT_EQ(lines[7]["id"], "Next:n:1");
    EXPECT_FALSE(fs::exists(spool));
}

// The spool keeps the newest megabyte: a collector that is down for a long session costs bounded disk.
TEST_F(JsonLinesAnalyticsTest, SpoolIsBoundedToTheNewestMegabyte) {
    SilentCollector dead;
    {
        JsonLinesAnalytics sink(file, dead.url());
        sink.initialize();
        const std::string padding(1000, 'p');
        // 3000 events of more than 1000 bytes each come to about three times the bound. Flushing
        // after every hundredth makes batches of at least 100 kB, so dropping whole ones leaves
        // the spool somewhat below the megabyte.
        for (int i = 0; i < 3000; ++i) {
            sink.designEvent("Pad:" + padding + ":" + std::to_string(i));
            if (i % 100 == 99) sink.flush();
        }
        sink.shutdown();
    }
    const std::string spooled = slurp(dir / JsonLinesAnalytics::kSpoolName);
    EXPECT_LE(spooled.size(), size_t{1} << 20);
    EXPECT_GT(spooled.size(), size_t{800} << 10);  // whole batches go, the oldest first
    EXPECT_EQ(spooled.back(), '\n');
    EXPECT_NE(spooled.find(":2999\""), std::string::npos) << "the newest event is kept";
    // The colon in front and the quote behind tie the match to event 0; the id of event 10 would
    // not match.
    EXPECT_EQ(spooled.find(":0\""), std::string::npos);
    // The spool begins at a whole line, and the initialize record went with the oldest batch.
    EXPECT_EQ(json::parse(spooled.substr(0, spooled.find('\n')))["kind"], "design");
}

// A run that died in the middle of a line leaves it unended; the next record must not be glued onto it.
TEST_F(JsonLinesAnalyticsTest, HalfALineLeftByAnEarlierRunIsEndedFirst) {
    // The temporary stream closes at the end of the statement, so both the whole line and the
    // unended one are on disk before the sink opens the file.
    std::ofstream(file) << "{\"kind\":\"design\",\"id\":\"Earlier:a:1\"}\n{\"kind\":\"des";
    {
        JsonLinesAnalytics sink(file);
        sink.initialize();
        sink.flush();
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    // The lines are read as plain text because readLines() would report the broken one as a
    // failure.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"kind\":\"des");
    EXPECT_EQ(json::parse(lines[2])["kind"], "initialize");
}

// Past 10 MB the file moves to analytics.jsonl.1, replacing the older one, and a new file starts.
TEST_F(JsonLinesAnalyticsTest, FullFileRotatesIntoDotOne) {
    std::ofstream(file + ".1") << "oldest\n";
    // With its newline the file ends 9 bytes short of the limit, so the first record written
    // cannot fit any more.
    const std::string big(JsonLinesAnalytics::kRotateBytes - 10, 'x');
    std::ofstream(file) << big << "\n";
    {
        JsonLinesAnalytics sink(file);
        sink.initialize();
        sink.flush();
        sink.designEvent("After:a:1");
        sink.flush();
    }
    // The moved file has exactly its old size, so rotation happened before the initialize line was
    // written and that line opened the new file.
    EXPECT_EQ(fs::file_size(file + ".1"), big.size() + 1);
    auto lines = readLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["id"], "After:a:1");
}
