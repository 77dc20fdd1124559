// The promo service and its slots with the real libcurl client against a cpp-httplib server on 127.0.0.1
// (free port): what a player sees and what the server is asked, for good, empty, failing and malformed
// catalogues, failing icons, offline starts, and the store page a slot opens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Time.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/ImageCodec.h"
#include "platform/net/Url.h"
#include "platform/ui/UiEvents.h"
#include "support/LocalHttpServer.h"
#include "support/PromoHarness.h"

namespace {

using namespace platform;
using namespace promotest;
using nettest::LocalHttpServer;
using nettest::pump;

// Each test adds its icon routes, calls launch() and then game->start(). `server` is declared
// before `game`, so the game and its HTTP client are destroyed first, while the server still
// exists.
class PromoIntegrationTest : public ::testing::Test {
protected:
    LocalHttpServer server;
    std::unique_ptr<PromoGame> game;
    std::string png = net::encodePng(icon(48, 48, 120));

    // Serves `catalogue` with `status` at /catalogue.json (plus the icons the test added), starts the game.
    void launch(const std::string& catalogue, int status = 200) {
        server.text("/catalogue.json", status, catalogue);
        server.start();
        game = std::make_unique<PromoGame>(std::make_unique<net::CurlHttpClient>(),
                                           server.url("/catalogue.json"));
    }
    bool run(double seconds, const std::function<bool()>& done = nullptr) {
        return pump(game->engine, done, seconds);
    }
    ServerIconAD& service() { return *game->service(); }
    // Game time of each log line equal to `text`, recorded while `seconds` run.
    std::vector<double> timesOf(const std::string& text, double seconds) {
        std::vector<double> times;
        int id = log::addListener([&](const log::Line& l) {
            // The whole line is compared, so the "HTTP 500" logged for the same answer is not
            // counted as a second "500".
            if (l.text == text) times.push_back(Time::time());
        });
        run(seconds);
        // The listener refers to `times` and `text`, so it must be gone before this function
        // returns.
        log::removeListener(id);
        return times;
    }
};

TEST_F(PromoIntegrationTest, ActiveForeignRecordIsKeptShownAndItsSlotsSettle) {
    server.bytes("/icons/one.png", png);
    server.bytes("/icons/two.png", png);
    server.bytes("/icons/self.png", png);
    // Record 2 is inactive, and record 3 is active but carries the game's own bundle id, so record
    // 1 alone should be kept.
    launch("[" + record(1, "com.maker.one", true, server.url("/icons/one.png")) + "," +
           record(2, "com.maker.two", false, server.url("/icons/two.png")) + "," +
           record(3, "com.pillion.game", true, server.url("/icons/self.png")) + "]");
    game->start();
    ASSERT_TRUE(run(5, [&] { return service().adsFetched; }));

    ASSERT_EQ(service().fetchedAds.size(), 1u);
    EXPECT_EQ(service().fetchedAds[0]->bundle_id, "com.maker.one");
    EXPECT_TRUE(game->object("IconPlace0")->activeSelf());
    for (const char* p : {"IconPlace1", "IconPlace2", "IconPlace3"})
        EXPECT_FALSE(game->object(p)->activeSelf()) << p;

    ASSERT_TRUE(run(10, [&] { return game->iconShown("PromoSlot"); }));
    // The panel's slots first act when the panel opens; they show the icon at their first poll.
    EXPECT_FALSE(game->iconShown("IconPlace0"));
    ASSERT_TRUE(ui::clickByName("MoreGamesClicked"));
    EXPECT_TRUE(game->shown("AdsPanel"));
    // No attempt has failed, so the wait is still its initial 1 s, and 1.1 s covers one poll with
    // a little to spare.
    ASSERT_TRUE(run(1.1, [&] { return game->iconShown("IconPlace0"); }));
    // IconPlace0 and PromoSlot show the same record, yet its icon is downloaded once. The two
    // records left out cost no download.
    EXPECT_EQ(server.hits("/icons/one.png"), 1);
    EXPECT_EQ(server.hits("/icons/two.png"), 0);
    EXPECT_EQ(server.hits("/icons/self.png"), 0);
    EXPECT_EQ(game->object("IconPlace0")->getComponent<ui::Image>()->picture,
              service().fetchedAds[0]->spriteRunTime);

    // Slot 2 has no record: it stays hidden and stops asking; every other sequence is done too.
    run(12);
    EXPECT_FALSE(game->iconShown("Slot2"));
    EXPECT_FALSE(game->object("Slot2")->getComponent<ui::Image>()->enabled());
    EXPECT_FALSE(game->object("Slot2")->getComponent<ui::Button>()->enabled());
    EXPECT_EQ(game->engine.runningSequences(), 0);
    EXPECT_EQ(server.hits("/catalogue.json"), 1);
    EXPECT_EQ(service().attachedObjects.size(), 2u);
}

TEST_F(PromoIntegrationTest, EmptyCatalogueHidesThePanelForGood) {
    launch("[]");
    game->start();
    ui::clickByName("MoreGamesClicked");  // before the answer: no records, stays closed
    ASSERT_TRUE(run(5, [&] { return service().adsFetched; }));
    EXPECT_TRUE(service().fetchedAds.empty());
    EXPECT_FALSE(game->shown("AdsPanel"));
    // The lines are the status, the body and the number of records in it. No icon download follows
    // them.
    EXPECT_EQ(game->linesFrom("200"), (std::vector<std::string>{"200", "[]", "0"}));

    ASSERT_TRUE(ui::clickByName("MoreGamesClicked"));
    EXPECT_FALSE(game->shown("AdsPanel"));
    EXPECT_TRUE(game->shown("MoreGamesClicked"));
}

TEST_F(PromoIntegrationTest, FailingServerIsAskedAgainAfterGrowingWaits) {
    launch("{\"error\":\"down\"}", 500);
    game->start();
    // The waits add up to 1 + 2 + ... + 10 = 55 s, then 65 s. The next attempt would fall at 75 s,
    // so 70 s hold twelve answers.
    std::vector<double> answers = timesOf("500", 70);
    // Answers at about 0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 65: gaps 1 .. 10 s, then 10 s.
    ASSERT_EQ(answers.size(), 12u);
    // Gap i is i seconds up to the cap: 6 - 3 = 3 for i = 3, and 65 - 55 = 10 for i = 11. The
    // tolerance leaves room for frame steps and for the time an answer takes.
    for (size_t i = 1; i < answers.size(); ++i)
        EXPECT_NEAR(answers[i] - answers[i - 1], std::min<double>(i, 10), 0.05) << "gap " << i;
    EXPECT_EQ(server.hits("/catalogue.json"), 12);
    // A failed answer logs three lines: the status "500", this marker and the reason "HTTP 500",
    // hence twelve of each.
    EXPECT_EQ(game->logs.count("webRequest.isNetworkError"), 12);
    EXPECT_EQ(game->logs.count("HTTP 500"), 12);
    EXPECT_FALSE(service().adsFetched);
    EXPECT_EQ(service().waitTime, 10);
}

TEST_F(PromoIntegrationTest, OversizedCatalogueIsAFailedAnswer) {
    // Apart from its size this body is a valid empty array: kCatalogueBytes spaces plus two
    // brackets, two bytes over the cap. The failure can therefore come from the length alone.
    launch("[" + std::string(ServerIconAD::kCatalogueBytes, ' ') + "]");
    game->start();
    // The run has to stop at the first failure, because the retry 1 s later would log again and
    // the count below would be 2.
    ASSERT_TRUE(run(5, [&] { return game->logs.count("webRequest.isNetworkError") == 1; }));
    EXPECT_EQ(game->logs.count("response body exceeds 1048576 bytes"), 1);
    EXPECT_FALSE(service().adsFetched);
}

TEST_F(PromoIntegrationTest, OfflineAttemptsComeAfterOneTwoThreeUpToTenSeconds) {
    launch("[]");
    game->device->reach = Reachability::NotReachable;
    game->start();
    std::vector<double> grows;
    int last = service().waitTime;
    // One frame at a time, so that a change of waitTime is timed to the frame. 50 * 60 frames are
    // 50 s of game time.
    for (int i = 0; i < 50 * 60; ++i) {
        game->engine.runFrames(1);
        if (service().waitTime != last) {
            last = service().waitTime;
            grows.push_back(Time::time());
        }
    }
    // waitTime starts at 1 and grows when a wait ends: to 2 at 1 s, to 3 at 1 + 2 = 3 s, and at
    // last to 10 at 45 s. There it stays, so nine changes are seen.
    std::vector<double> expected = {1, 3, 6, 10, 15, 21, 28, 36, 45};
    ASSERT_EQ(grows.size(), expected.size());
    for (size_t i = 0; i < grows.size(); ++i) EXPECT_NEAR(grows[i], expected[i], 0.05) << i;
    EXPECT_EQ(server.hits("/catalogue.json"), 0);

    // Back online at 50 s: the attempt due at 55 s reaches the server.
    game->device->reach = Reachability::ViaLocalAreaNetwork;
    std::vector<double> answers = timesOf("200", 8);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NEAR(answers[0], 55, 0.05);
    EXPECT_TRUE(service().adsFetched);
}

TEST_F(PromoIntegrationTest, AnIconThatFailsLeavesItsSlotPolling) {
    server.text("/icons/gone.png", 404, "gone", "text/plain");
    launch("[" + record(1, "com.maker.gone", true, server.url("/icons/gone.png")) + "," +
           record(2, "com.maker.local", true, "file:///etc/passwd") + "]");
    game->start();
    ASSERT_TRUE(run(5, [&] { return game->logs.count("www.isNetworkError || www.isHttpError") == 2; }));
    // Two icons failed but one HTTP status is logged: the file: address gave no HTTP answer.
    EXPECT_EQ(game->logs.count("HTTP 404"), 1);
    EXPECT_EQ(server.hits("/icons/gone.png"), 1);
    for (auto& ad : service().fetchedAds) {
        EXPECT_FALSE(ad->ready);
        EXPECT_FALSE(ad->spriteRunTime);
    }
    ASSERT_TRUE(ui::clickByName("MoreGamesClicked"));
    run(30);
    // Place 0 and the free-standing slot 0 keep asking, place 1 too; slot 2 gave up.
    EXPECT_TRUE(game->object("IconPlace0")->activeSelf());
    EXPECT_FALSE(game->iconShown("IconPlace0"));
    EXPECT_FALSE(game->iconShown("PromoSlot"));
    EXPECT_EQ(game->engine.runningSequences(), 3);
    // Thirty seconds of polling sent no second request: a poll looks for the icon's result and
    // does not start the download again.
    EXPECT_EQ(server.hits("/icons/gone.png"), 1);
}

TEST_F(PromoIntegrationTest, WrongTypedRecordsAreSkippedAndBracesInStringsAreText) {
    server.bytes("/icons/one.png", png);
    launch("[" + record(1, "com.maker.{one}", true, server.url("/icons/one.png")) +
           R"(,{"id":2,"bundle_id":5,"active":true},42,{"id":"4","active":true},)" +
           record(5, "com.maker.five}", true, server.url("/icons/one.png")) + "]");
    game->start();
    ASSERT_TRUE(run(5, [&] { return service().adsFetched; }));
    ASSERT_EQ(service().fetchedAds.size(), 2u);
    EXPECT_EQ(service().fetchedAds[0]->bundle_id, "com.maker.{one}");
    EXPECT_EQ(service().fetchedAds[1]->bundle_id, "com.maker.five}");
    std::vector<std::string> lines = game->linesFrom("200");
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 6),
              (std::vector<std::string>{
                  "5", "ServerIconAD: skipped catalogue record 1: \"bundle_id\" is not a string",
                  "ServerIconAD: skipped catalogue record 2: not an object",
                  "ServerIconAD: skipped catalogue record 3: \"id\" is not a 32-bit integer"}));
    EXPECT_TRUE(game->object("IconPlace0")->activeSelf());
    EXPECT_TRUE(game->object("IconPlace1")->activeSelf());
    ASSERT_TRUE(run(5, [&] { return service().fetchedAds[1]->ready; }));
    // The two records share one address but are downloaded separately: a download belongs to a
    // record, not to a link.
    EXPECT_EQ(server.hits("/icons/one.png"), 2);
}

TEST_F(PromoIntegrationTest, ABodyThatIsNoJsonArrayKeepsNothingAndIsNotFetchedAgain) {
    server.bytes("/icons/one.png", png);
    // The bare word in record 2 breaks the syntax, so record 1 is lost as well, although it is
    // well formed.
    launch("[" + record(1, "com.maker.one", true, server.url("/icons/one.png")) +
           R"(,{"id":2,"bundle_id":com.maker.broken}])");
    game->start();
    run(30);
    EXPECT_TRUE(service().fetchedAds.empty());
    EXPECT_FALSE(service().adsFetched);
    // A 200 ends the asking even when its body is unusable; the retries are for failed answers.
    // adsFetched still stays false.
    EXPECT_EQ(server.hits("/catalogue.json"), 1);
    EXPECT_EQ(server.hits("/icons/one.png"), 0);
    ASSERT_EQ(game->logs.entries().back().level, log::Level::Error);
    EXPECT_EQ(
        game->logs.entries().back().text.rfind("ServerIconAD: the catalogue is not usable: parse error", 0),
        0u);
    for (const char* p : {"IconPlace0", "IconPlace1", "IconPlace2", "IconPlace3"})
        EXPECT_FALSE(game->object(p)->activeSelf()) << p;
}

// The catalogue cap admits about 11,000 records: only the first 64 are kept, only the icons some place or
// slot can show are fetched, at most four at a time, and the body is logged once, cut to 2 KB.
TEST_F(PromoIntegrationTest, ElevenThousandRecordsKeepSixtyFourAndFetchOnlyTheShownIcons) {
    std::atomic<int> running = 0, most = 0, icons = 0;
    server.on(R"(/i/(\d+)\.png)", [&](const httplib::Request&, httplib::Response& res) {
        int now = ++running;
        // Raises `most` to `now` if that is larger. When another server thread changes `most`
        // first, the exchange fails and loads the new value into `seen`: with now = 3 and a stored
        // 4, the loop ends and the 4 stands.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // The delay keeps requests open long enough to overlap; without it `most` might stay at 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        ++icons;
        --running;
        res.set_content(png, "image/png");
    });
    std::string body = "[";
    for (int i = 0; i < 11000; ++i)
        body += (i ? "," : "") + std::string(R"({"bundle_id":"b)") + std::to_string(i) +
                R"(","active":true,"image_link":")" + server.url("/i/" + std::to_string(i) + ".png") + "\"}";
    body += "]";
    // A larger body would be refused whole, and the limit of 64 records would not be reached.
    ASSERT_LT(body.size(), ServerIconAD::kCatalogueBytes);
    launch(body);
    game->start();
    for (int index : {10, 30, 63, 64}) game->addSlot(index);  // 64 is past the kept records
    ASSERT_TRUE(run(20, [&] { return service().adsFetched; }));
    ASSERT_TRUE(run(20, [&] { return icons == 7 && game->iconShown("Slot63"); }));
    // Gives a surplus download time to arrive, so that the count of 7 below also rules out an
    // eighth icon.
    run(2);

    EXPECT_EQ(service().fetchedAds.size(), ServerIconAD::kKeptRecords);
    // Slot2 and PromoSlot want records 2 and 0, which the places already cover, so they add
    // nothing.
    EXPECT_EQ(icons, 7) << "places 0..3 and the slots' 10, 30, 63";
    EXPECT_LE(most, ServerIconAD::kDownloadsAtOnce);
    EXPECT_GE(most, 2) << "downloads run side by side";
    EXPECT_FALSE(game->iconShown("Slot64"));
    EXPECT_EQ(
        game->logs.count("ServerIconAD: keeping the first 64 records to show; the rest of the catalogue is "
                         "not read"),
        1);
    // The body once, cut to its first 2 KB; no line per record.
    std::vector<std::string> lines = game->linesFrom("200");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], body.substr(0, ServerIconAD::kLoggedBodyBytes) + "... (" +
                            std::to_string(body.size()) + " bytes in all)");
    int mentions = 0;
    // Counts lines, not occurrences: the cut body names "bundle_id" many times but is a single
    // line.
    for (const std::string& l : game->logs.lines()) mentions += l.find("\"bundle_id\"") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_LT(game->logs.lines().size(), 40u);
}

TEST_F(PromoIntegrationTest, SlotOpensOneStorePageWhoseIdIsTheBundleIdExactly) {
    // Put into the address unencoded, this id would add a parameter x and a fragment. Encoded as
    // one value it reads id=%26x%3D1%23frag.
    const std::string hostile = "&x=1#frag";
    server.bytes("/icons/one.png", png);
    launch("[" + record(1, hostile, true, server.url("/icons/one.png")) + "]");
    game->start();
    ASSERT_TRUE(run(5, [&] { return service().adsFetched; }));
    ASSERT_TRUE(ui::clickByName("MoreGamesClicked"));
    EXPECT_FALSE(ui::clickByName("IconPlace0")) << "not pressable before its icon is up";
    ASSERT_TRUE(run(10, [&] { return game->iconShown("IconPlace0"); }));
    ASSERT_TRUE(ui::clickByName("IconPlace0"));

    ASSERT_EQ(game->device->openedUrls.size(), 1u);
    const std::string& url = game->device->openedUrls[0];
    EXPECT_EQ(url.rfind("https://play.google.com/store/apps/details?id=", 0), 0u) << url;
    EXPECT_EQ(url.find('#'), std::string::npos) << url;
    EXPECT_EQ(net::queryValue(url, "id"), hostile) << url;
    EXPECT_EQ(net::queryValue(url, "x"), std::nullopt) << url;
}

}  // namespace
