// The libcurl client against a real server on 127.0.0.1, the URL helpers and the image codec.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/ImageCodec.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/net/Url.h"
#include "support/LocalHttpServer.h"

namespace {

using namespace platform;
using net::CurlHttpClient;
using nettest::LocalHttpServer;

// Requests here go through a real CurlHttpClient to an HTTP server that the test fixture starts
// inside the same process. A request made by getText or getImage comes back as a handle and,
// unless it is refused at once, completes while the client is polled. waitDone does that polling
// by hand, and the Fetcher test leaves it to the engine's frames. The responses are read once
// isDone() holds. checker paints pictures whose bytes follow from their position, so decoded and
// shrunk images can be compared with computed values. The scripted client and the URL helpers are
// tested without a server.
ui::Pixels checker(int w, int h) {
    ui::Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The cast keeps the low eight bits, so the ramp wraps from x = 26 on (260 becomes 4).
            // The 12 x 7 picture stays at 110 or less, which keeps the averages in the shrink test
            // exact.
            px[0] = static_cast<std::uint8_t>(x * 10);
            px[1] = static_cast<std::uint8_t>(y * 10);
            px[2] = (x + y) % 2 ? 255 : 0;
            // A constant alpha other than 255 makes a codec that drops or resets the channel fail
            // the byte comparison.
            px[3] = 200;
        }
    return p;
}

// Polls the client alone (no engine) until the request is done, with a wall-clock limit.
bool waitDone(HttpClient& client, const HttpRequestRef& r, int maxMs = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!r->isDone() && std::chrono::steady_clock::now() < until) {
        client.poll();
        client.waitForActivity(20);
    }
    // The result is the request's state, not the reason the loop ended: after a timeout it is
    // false, and callers must not go on to read the response.
    return r->isDone();
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.text("/hello", 200, "hello there", "text/plain");
        server.text("/missing", 404, "no such page", "text/plain");
        server.text("/oops", 500, "broken", "text/plain");
        // Each hop answers 302 to the next lower number, so /hop/5 costs five redirects (5 to 4,
        // down to 0) before "arrived" is served.
        server.on("/hop/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.matches[1]);
            if (n == 0) {
                res.set_content("arrived", "text/plain");
            } else {
                res.status = 302;
                res.set_header("Location", "/hop/" + std::to_string(n - 1));
            }
        });
        server.on("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "file:///etc/passwd");
        });
        server.text("/big", 200, std::string(3000, 'x'), "text/plain");
        server.bytes("/icon.png", net::encodePng(checker(12, 7)));
        server.bytes("/wide.png", net::encodePng(checker(1025, 1)));
        server.bytes("/notimage.png", "this is not a picture");
        // The 900 ms lie well above the 300 ms total timeout and the 0.1 s wait used below, yet
        // well under waitDone's 5 s, so one route serves the tests that give up and the one that
        // waits.
        server.on("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
            res.set_content("late", "text/plain");
        });
        server.start();
    }

    // Every test gets a new fixture and so a new server, which is why hit counts start from zero.
    // The clients are locals of the test bodies and are gone before the server is destroyed.
    LocalHttpServer server;
};

TEST_F(CurlHttpClientTest, TextAnswersCarryStatusFlagsAndBody) {
    struct Case {
        const char* path;
        long status;
        bool httpError;
        const char* text;
    } cases[] = {
        {"/hello", 200, false, "hello there"},
        {"/missing", 404, true, "no such page"},
        {"/oops", 500, true, "broken"},
        {"/hop/5", 200, false, "arrived"},  // five redirects are followed
    };
    CurlHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequestRef r = client.getText(server.url(c.path));
        ASSERT_TRUE(waitDone(client, r));
        const HttpResponse& a = r->response();
        EXPECT_FALSE(a.isNetworkError) << a.error;
        EXPECT_EQ(a.isHttpError, c.httpError);
        EXPECT_EQ(a.responseCode, c.status);
        EXPECT_EQ(a.text, c.text);
        // A 404 or 500 delivers its body and an error text as well; a plain success leaves the
        // error empty.
        EXPECT_EQ(a.error.empty(), !c.httpError) << a.error;
    }
    EXPECT_EQ(client.inFlight(), 0);
}

TEST_F(CurlHttpClientTest, FailuresAreNetworkErrorsWithAReason) {
    struct Case {
        std::string url;
        std::string reasonPart;
        // The default is 1 MiB. The /big case lowers it to 2048, under the 3000 bytes the route
        // sends.
        int limit = 1 << 20;
    } cases[] = {
        {server.url("/hop/6"), "redirect"},                // one redirect too many
        {server.url("/to-file"), ""},                      // a redirect may not leave http(s)
        {server.url("/big"), "exceeds 2048 bytes", 2048},  // body over the cap
        {"http://127.0.0.1:1/nothing", "onnect"},          // nobody listens
    };
    CurlHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequestRef r = client.getText(c.url, {static_cast<size_t>(c.limit), 0});
        ASSERT_TRUE(waitDone(client, r));
        const HttpResponse& a = r->response();
        EXPECT_TRUE(a.isNetworkError);
        EXPECT_FALSE(a.isHttpError);
        EXPECT_FALSE(a.error.empty());
        EXPECT_NE(a.error.find(c.reasonPart), std::string::npos) << a.error;
        EXPECT_TRUE(a.text.empty());
    }
    // The body that went over the cap was asked for once: the client does not retry after cutting
    // it off.
    EXPECT_EQ(server.hits("/big"), 1);
}

TEST_F(CurlHttpClientTest, OnlyHttpAndHttpsAreFetched) {
    CurlHttpClient client;
    for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "/etc/passwd", "javascript:alert(1)",
                            "gopher://127.0.0.1:70/", "http://", ""}) {
        SCOPED_TRACE(url);
        HttpRequestRef r = client.getText(url);
        // No poll has run yet, so the refusal must happen inside getText itself, and the request
        // never counts as in flight.
        ASSERT_TRUE(r->isDone()) << "a refused URL is answered at once";
        EXPECT_TRUE(r->response().isNetworkError);
        EXPECT_NE(r->response().error.find("only http and https"), std::string::npos);
        EXPECT_EQ(client.inFlight(), 0);
    }
}

TEST_F(CurlHttpClientTest, ImagesDecodeToRgbaWithinTheirCaps) {
    CurlHttpClient client;
    // All five requests are started before the first poll. poll() takes no request, so waiting for
    // one of them moves the others along too.
    HttpRequestRef ok = client.getImage(server.url("/icon.png"));
    HttpRequestRef wide = client.getImage(server.url("/wide.png"));
    HttpRequestRef junk = client.getImage(server.url("/notimage.png"));
    HttpRequestRef missing = client.getImage(server.url("/missing"));
    HttpRequestRef shrunk = client.getImage(server.url("/icon.png"), {kImageLimits.maxBodyBytes, 1024, 4});
    for (auto& r : {ok, wide, junk, missing, shrunk}) ASSERT_TRUE(waitDone(client, r));

    ui::Pixels expected = checker(12, 7);
    ASSERT_TRUE(ok->response().texture) << ok->response().error;
    EXPECT_FALSE(ok->response().isNetworkError);
    EXPECT_EQ(ok->response().texture->width, 12);
    EXPECT_EQ(ok->response().texture->height, 7);
    // PNG is lossless, so the decoded bytes must equal the painted ones exactly, alpha included.
    EXPECT_EQ(ok->response().texture->rgba, expected.rgba);

    EXPECT_TRUE(wide->response().isNetworkError);
    EXPECT_NE(wide->response().error.find("1025 x 1"), std::string::npos) << wide->response().error;
    EXPECT_FALSE(wide->response().texture);
    EXPECT_TRUE(junk->response().isNetworkError);
    EXPECT_FALSE(junk->response().texture);
    // The text body of a 404 is reported as an HTTP error with its status, not as a picture that
    // failed to decode.
    EXPECT_TRUE(missing->response().isHttpError);
    EXPECT_EQ(missing->response().responseCode, 404);
    EXPECT_FALSE(missing->response().texture);
    // Asked to fit 4 px: 12 x 7 shrinks by 3 to 4 x 2.
    ASSERT_TRUE(shrunk->response().texture);
    EXPECT_EQ(shrunk->response().texture->width, 4);
    EXPECT_EQ(shrunk->response().texture->height, 2);
}

// The table expects the smallest whole factor that brings the longer side within the fit. 1000 x
// 10 into 512 takes factor 2 and gives 500 x 5, not 512. 12 x 7 into 6 also takes 2, and the odd
// seventh row is left out. 9 x 2 into 1 takes 9, where the height would be 0 and is held at 1. A
// fit of 0 leaves the picture as it is.
TEST(ImageCodecTest, ShrinkToFitAveragesWholeBlocks) {
    struct Case {
        int w, h, fit, wantW, wantH;
    } cases[] = {{12, 7, 12, 12, 7},          {12, 7, 0, 12, 7},       {12, 7, 6, 6, 3}, {12, 7, 4, 4, 2},
                 {1024, 1024, 512, 512, 512}, {1000, 10, 512, 500, 5}, {9, 2, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " fit " + std::to_string(c.fit));
        ui::Pixels p = checker(c.w, c.h);
        net::shrinkToFit(p, c.fit);
        EXPECT_EQ(p.width, c.wantW);
        EXPECT_EQ(p.height, c.wantH);
        EXPECT_EQ(p.rgba.size(), static_cast<size_t>(c.wantW) * c.wantH * 4);
    }
    // 12 x 7 by 3: pixel (1, 1) averages x 3..5, y 3..5 of the checker.
    ui::Pixels p = checker(12, 7);
    net::shrinkToFit(p, 4);
    // The shrunk picture is 4 pixels wide, so pixel (1, 1) is the sixth one and starts at byte 20.
    const std::uint8_t* px = &p.rgba[(1 * 4 + 1) * 4];
    EXPECT_EQ(px[0], 40);           // x * 10 over x = 3, 4, 5
    EXPECT_EQ(px[1], 40);           // y * 10 over y = 3, 4, 5
    EXPECT_EQ(px[2], 255 * 4 / 9);  // (x + y) is odd in 4 of the 9
    EXPECT_EQ(px[3], 200);
}

TEST_F(CurlHttpClientTest, PollNeverBlocksAndTheTotalTimeoutEndsAStalledAnswer) {
    CurlHttpClient::Config cfg;
    cfg.totalTimeoutMs = 300;
    CurlHttpClient client(cfg);
    HttpRequestRef r = client.getText(server.url("/slow"));
    auto start = std::chrono::steady_clock::now();
    int polls = 0;
    // The poll count bounds the loop if the timeout never fires; with 2 ms of sleep per turn, that
    // is at least 200 s.
    while (!r->isDone() && polls < 100000) {
        auto before = std::chrono::steady_clock::now();
        client.poll();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r->isDone());
    EXPECT_GT(polls, 20) << "the answer cannot have come before the timeout";
    EXPECT_TRUE(r->response().isNetworkError);
    EXPECT_NE(r->response().error.find("timed out"), std::string::npos) << r->response().error;
    // The limit lies below the server's 900 ms, so finishing in time proves that the 300 ms
    // timeout ended the request and not the late answer.
    EXPECT_LT(took, std::chrono::milliseconds(850));
}

TEST_F(CurlHttpClientTest, WaitingForAnswersEndsWithTheAnswerOrTheGivenWallTime) {
    using Clock = std::chrono::steady_clock;
    CurlHttpClient client;
    auto timed = [&](double seconds) {
        auto start = Clock::now();
        client.waitForAnswers(seconds);
        return Clock::now() - start;
    };
    EXPECT_LT(timed(5), std::chrono::milliseconds(50)) << "nothing in flight: no wait";

    HttpRequestRef quick = client.getText(server.url("/hello"));
    EXPECT_LT(timed(5), std::chrono::seconds(2)) << "returns with the answer, not at the limit";
    EXPECT_TRUE(quick->isDone());
    EXPECT_EQ(quick->response().text, "hello there");

    HttpRequestRef slow = client.getText(server.url("/slow"));  // answers after 0.9 s
    auto waited = timed(0.1);
    // The 5 ms below the requested 100 ms allow for timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(95));
    EXPECT_FALSE(slow->isDone());
    // Running out of wait time does not cancel the request: it stays in flight and still completes
    // with later polls.
    EXPECT_TRUE(waitDone(client, slow));
}

// A sequence awaits a request and resumes in a frame after the answer came.
class Fetcher : public Component {
public:
    std::string url;
    std::string got;
    long frameResumed = -1;
    void start() override { startSequence(run()); }
    Sequence run() {
        HttpRequestRef r = services().http->getText(url);
        // The coroutine is suspended here, and its frame keeps r alive until the answer can be
        // read on the next line.
        co_await finished(r);
        got = r->response().text;
        frameResumed = engine().time().frameCount;
    }
};

TEST_F(CurlHttpClientTest, ASequenceAwaitsAnAnswerAcrossFrames) {
    Engine engine;
    // Fetcher takes the client from the services when its sequence starts, so it has to be
    // installed before the scene is loaded.
    engine.services().http = std::make_unique<CurlHttpClient>();
    Fetcher* fetcher = nullptr;
    engine.setBuildList({[&](Scene& s) {
        fetcher = s.createObject("Fetcher")->addComponent<Fetcher>();
        // start() launches the sequence that reads url, so it must be set while the scene is still
        // being built.
        fetcher->url = server.url("/hello");
    }});
    engine.loadFirstScene(0);
    ASSERT_TRUE(nettest::pump(
        engine, [&] { return !fetcher->got.empty(); }, 5));
    EXPECT_EQ(fetcher->got, "hello there");
    EXPECT_GT(fetcher->frameResumed, 1);
}

TEST(ScriptedHttpClientTest, AnswersInTheAskedPollAndRecordsRequests) {
    net::ScriptedHttpClient client;
    // The last field is the poll in which the reply arrives: this 500 comes with the second poll.
    // A queued reply is used up by one request, after which the standing answer below applies.
    client.queue("http://a/x", {500, "first", {}, 2});
    client.answer("http://a/x", net::ScriptedHttpClient::Reply::ok("standing"));
    HttpRequestRef first = client.getText("http://a/x");
    HttpRequestRef second = client.getText("http://a/x");
    HttpRequestRef unknown = client.getText("http://b/");
    client.poll();
    EXPECT_FALSE(first->isDone());
    // The second request overtakes the first, because each reply counts its own polls and does not
    // wait for earlier requests.
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(second->response().text, "standing");
    EXPECT_TRUE(unknown->response().isNetworkError);
    client.poll();
    ASSERT_TRUE(first->isDone());
    EXPECT_EQ(first->response().responseCode, 500);
    EXPECT_TRUE(first->response().isHttpError);
    EXPECT_EQ(client.count("http://a/x"), 2);
    EXPECT_EQ(client.inFlight(), 0);
}

TEST(UrlTest, PercentEncodingRoundTripsAndKeepsTheShape) {
    struct Case {
        std::string text, encoded;
    } cases[] = {
        {"com.maker.app", "com.maker.app"},
        {"&x=1#frag", "%26x%3D1%23frag"},
        {"a b/c?d", "a%20b%2Fc%3Fd"},
        {"~_-.", "~_-."},
        {std::string("\0\xff%", 3), "%00%FF%25"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(net::percentEncode(c.text), c.encoded);
        EXPECT_EQ(net::percentDecode(c.encoded), c.text);
        // Raw text such as "&x=1#frag" would end the value at "&" and start a fragment. Encoded,
        // it stays inside id, and k is still found behind it.
        std::string url = "https://store.test/p?id=" + net::percentEncode(c.text) + "&k=v";
        EXPECT_EQ(net::queryValue(url, "id"), c.text);
        EXPECT_EQ(net::queryValue(url, "k"), "v");
    }
    // An escape with non-hex digits or one cut short is passed through unchanged instead of being
    // dropped or rejected.
    EXPECT_EQ(net::percentDecode("%zz%4"), "%zz%4");
    // What follows "#" is the fragment, so an id there is no query parameter.
    EXPECT_EQ(net::queryValue("https://s/p?a=1#id=2", "id"), std::nullopt);
}

// The scheme is matched without regard to case but must be complete: "httpx" and a leading space
// are refused, as is a URL whose host part is empty.
TEST(UrlTest, HttpUrlsNeedTheSchemeAndAHost) {
    for (const char* ok : {"http://a", "https://127.0.0.1:8/x", "HTTPS://Example.com"})
        EXPECT_TRUE(net::isHttpUrl(ok)) << ok;
    for (const char* bad :
         {"http://", "https:///x", "file:///x", "httpx://a", " http://a", "market://details?id=1"})
        EXPECT_FALSE(net::isHttpUrl(bad)) << bad;
}

}  // namespace
