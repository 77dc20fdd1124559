// The promo service, its records and the icon slots on the headless engine with a scripted HTTP client:
// catalogue processing and its log lines, the record format, the back key, the panel, slot polling while
// offline, the service's own picture and ScaleIcons.
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/net/ImageCodec.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "promo/IconAd.h"
#include "promo/PromoCatalogue.h"
#include "promo/ScaleIcons.h"
#include "support/PromoHarness.h"

namespace {

using namespace platform;
using namespace promotest;
using net::ScriptedHttpClient;

const std::string kCatalogue = "http://promo.test/catalogue.json";

// Two handles on one client: `owned` is moved into the game, `client` stays behind so that the
// test can script replies and read the requests. `client` is valid while the game keeps the client
// alive. `owned` must be declared first, since `client` is initialised from it.
struct Scripted {
    std::unique_ptr<ScriptedHttpClient> owned = std::make_unique<ScriptedHttpClient>();
    ScriptedHttpClient* client = owned.get();
};

TEST(PromoCatalogueTest, CatalogueIsReadAsOneJsonArray) {
    // read() gets the rule for keeping a record from its caller. A record this rule turns down is
    // neither kept nor reported as skipped.
    auto active = [](const IconAd& ad) { return ad.active; };
    struct Case {
        std::string name;
        // The deepest body opens 1 + 70 = 71 brackets, beyond the 64 levels allowed, so it fails
        // as a whole instead of having that one element skipped.
        std::string body;
        // `most` limits the kept records, not the elements read. In the cap case it is 2: "2" is
        // inactive and does not count, "3" fills the cap, and reading stops before `garbage`, so
        // no parse error is reported.
        size_t most;
        std::vector<std::string> kept;  // bundle ids
        // One line for a bad element, numbered by its position in the array from 0. 2147483648 is
        // one above the largest 32-bit integer, so its record is skipped rather than the value
        // being cut down.
        std::vector<std::string> skipped;
        bool full;
        std::string failure;
    } cases[] = {
        {"empty array", "[]", 64, {}, {}, false, ""},
        {"braces and brackets inside strings are text",
         R"([{"bundle_id":"a}b{c","active":true,"hit_link":"},{]"}, {"bundle_id":"d","active":true}])",
         64,
         {"a}b{c", "d"},
         {},
         false,
         ""},
        {"inactive records are left out, not skipped",
         R"([{"bundle_id":"off"},{"bundle_id":"on","active":true}])",
         64,
         {"on"},
         {},
         false,
         ""},
        {"elements that are no records are skipped, one line each",
         R"([1, "x", null, [{"active":true}], {"active":"true"}, {"id":2147483648}, {"bundle_id":5},)"
         R"( {"image_link":{"url":"x"}}, {"bundle_id":"ok","active":true}])",
         64,
         {"ok"},
         {"record 0: not an object", "record 1: not an object", "record 2: not an object",
          "record 3: not an object", "record 4: \"active\" is not a boolean",
          "record 5: \"id\" is not a 32-bit integer", "record 6: \"bundle_id\" is not a string",
          "record 7: \"image_link\" is not a string"},
         false,
         ""},
        {"reading stops at the cap, so what follows is not read",
         R"([{"bundle_id":"1","active":true},{"bundle_id":"2"},{"bundle_id":"3","active":true}, garbage)",
         2,
         {"1", "3"},
         {},
         true,
         ""},
        {"not an array", R"({"bundle_id":"a","active":true})", 64, {}, {}, false, "not a JSON array"},
        {"nested too deep",
         "[" + std::string(70, '[') + std::string(70, ']') + "]",
         64,
         {},
         {},
         false,
         "nested too deep (more than 64 levels)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoCatalogue::Reading r = PromoCatalogue::read(c.body, active, c.most);
        std::vector<std::string> kept;
        for (const IconAd& ad : r.kept) kept.push_back(ad.bundle_id);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(r.skipped, c.skipped);
        EXPECT_EQ(r.skippedCount, c.skipped.size());
        EXPECT_EQ(r.full, c.full);
        EXPECT_EQ(r.failure, c.failure);
    }

    // A body that breaks off keeps nothing, not even the records before the break.
    PromoCatalogue::Reading cut =
        PromoCatalogue::read(R"([{"bundle_id":"a","active":true},{"bundle)", active, 64);
    EXPECT_TRUE(cut.kept.empty());
    EXPECT_EQ(cut.failure.rfind("parse error", 0), 0u) << cut.failure;
    // Skip lines are bounded; the rest are counted.
    std::string ones = "[1";
    // The first 1 and these 39 make 40 elements, none of them an object. kSkipLines has to stay
    // below 40 for the bound to show.
    for (int i = 1; i < 40; ++i) ones += ",1";
    PromoCatalogue::Reading many = PromoCatalogue::read(ones + "]", active, 64);
    EXPECT_EQ(many.records, 40u);
    EXPECT_EQ(many.skipped.size(), PromoCatalogue::kSkipLines);
    EXPECT_EQ(many.skippedCount, 40u);
}

TEST(IconAdTest, RecordsAreReadByKeyName) {
    auto full = IconAd::CreateIconFromJSON(record(7, "com.maker.app", true, "https://cdn.test/a.png"));
    // A failed read gives an empty result, so the test must stop here before the fields are used.
    ASSERT_TRUE(full);
    EXPECT_EQ(full->id, 7);
    EXPECT_EQ(full->bundle_id, "com.maker.app");
    EXPECT_EQ(full->image_url, "unused");
    EXPECT_TRUE(full->active);
    EXPECT_EQ(full->image_link, "https://cdn.test/a.png");
    EXPECT_EQ(full->hit_link, "unused");
    EXPECT_FALSE(full->ready);

    auto sparse = IconAd::CreateIconFromJSON("{\"bundle_id\":\"b\",\"extra\":[1,2],\"more\":{\"x\":1}}");
    ASSERT_TRUE(sparse) << "missing keys keep their defaults, unknown keys are ignored";
    EXPECT_EQ(sparse->bundle_id, "b");
    EXPECT_EQ(sparse->id, 0);
    EXPECT_FALSE(sparse->active);

    // Types are not converted: "7" is no id and "true" in quotes is no flag. A key set to null is
    // refused although a missing key is fine, both ends of the 32-bit range are tried one step too
    // far, and text after the closing brace spoils the record.
    for (const char* bad : {"", "{", "[1]", "42", "\"text\"", "{\"id\":\"7\"}", "{\"active\":\"true\"}",
                            "{\"bundle_id\":5}", "{\"id\":2147483648}", "{\"id\":-2147483649}",
                            "{\"id\":1.5}", "{\"image_link\":null}", "{\"a\":1}}"})
        EXPECT_FALSE(IconAd::CreateIconFromJSON(bad)) << bad;
    EXPECT_EQ(IconAd::CreateIconFromJSON("{\"id\":-2147483648}")->id, INT32_MIN);
}

TEST(PromoCatalogueTest, StorePageCarriesTheBundleIdAsOneEncodedValue) {
    // The store address may end in a slash or not; one slash stands before "store" in both
    // results.
    EXPECT_EQ(PromoCatalogue::storePageUrl("https://play.google.com/", "com.maker.app"),
              "https://play.google.com/store/apps/details?id=com.maker.app");
    // & becomes %26, = becomes %3D and # becomes %23, so the bundle id cannot end its parameter or
    // start another.
    EXPECT_EQ(PromoCatalogue::storePageUrl("https://store.test", "a&x=1#frag"),
              "https://store.test/store/apps/details?id=a%26x%3D1%23frag");
}

TEST(IconAdTest, CallIconOpensTheStorePageThroughTheDevice) {
    Engine engine;
    // The cast is unchecked: it relies on the Engine of these tests being built with a
    // RecordingDevice.
    auto& device = static_cast<RecordingDevice&>(*engine.services().device);
    IconAd ad;
    ad.bundle_id = "com.maker.app";
    // Settings outlive a single test, so they are cleared here to get the default store address,
    // and again below to leave nothing for the next test.
    settings::clear();
    ad.CallIcon();
    settings::set(IconAd::kStoreAddressKey, "https://store.test/");
    ad.CallIcon();
    {
        log::Capture logs;
        for (const char* bad : {"http://store.test", "javascript:alert(1)", "file:///tmp"}) {
            settings::set(IconAd::kStoreAddressKey, bad);
            ad.CallIcon();
        }
        EXPECT_EQ(logs.lines().size(), 3u) << "one line for each store address that is not https";
    }
    settings::clear();
    std::string page = "https://play.google.com/store/apps/details?id=com.maker.app";
    // Five calls, five pages: the default, the configured store, then the default again for the
    // three refused addresses. A bad setting costs the custom store, not the click.
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{page, "https://store.test/store/apps/details?id=com.maker.app", page,
                                        page, page}));
}

// `http` must come before `game`, whose initialiser takes the client out of it. After that the
// tests reach the client through http.client, and they script a reply before running the frames
// that ask for it.
class ServerIconADTest : public ::testing::Test {
protected:
    Scripted http;
    PromoGame game{std::move(http.owned), kCatalogue};
    // Width and height differ, so that a mix-up of the two shows in the size checks.
    std::string pngA = net::encodePng(icon(64, 32, 90));

    // Of the three just the first should be shown: the second is inactive, and the third has the
    // game's own bundle id.
    std::string threeRecords() const {
        return "[" + record(1, "com.maker.one", true, "http://promo.test/a.png") + "," +
               record(2, "com.maker.two", false, "http://promo.test/b.png") + "," +
               record(3, "com.pillion.game", true, "http://promo.test/c.png") + "]";
    }

    // A catalogue of one shown record, com.a, whose icon a.png answers.
    void answerOneShownRecord() {
        http.client->answer(kCatalogue, ScriptedHttpClient::Reply::ok(
                                            "[" + record(1, "com.a", true, "http://promo.test/a.png") + "]"));
        http.client->answer("http://promo.test/a.png", ScriptedHttpClient::Reply::ok(pngA));
    }
};

TEST_F(ServerIconADTest, CatalogueIsLoggedFilteredAndShown) {
    std::string body = threeRecords();
    http.client->answer(kCatalogue, ScriptedHttpClient::Reply::ok(body));
    http.client->answer("http://promo.test/a.png", ScriptedHttpClient::Reply::ok(pngA));
    game.start();
    game.engine.runFrames(5);

    // The status, the body once, the number of records, each icon download started.
    EXPECT_EQ(game.linesFrom("200"), (std::vector<std::string>{"200", body, "3", "fetched 0"}));

    ServerIconAD* s = game.service();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->adsFetched);
    ASSERT_EQ(s->fetchedAds.size(), 1u);
    EXPECT_EQ(s->fetchedAds[0]->bundle_id, "com.maker.one");
    EXPECT_EQ(http.client->requests, (std::vector<std::string>{kCatalogue, "http://promo.test/a.png"}));
    EXPECT_TRUE(game.object("IconPlace0")->activeSelf());
    for (const char* p : {"IconPlace1", "IconPlace2", "IconPlace3"})
        EXPECT_FALSE(game.object(p)->activeSelf()) << p;

    const IconAd& ad = *s->fetchedAds[0];
    ASSERT_TRUE(ad.ready);
    ASSERT_TRUE(ad.myTexture);
    EXPECT_EQ(ad.myTexture->width, 64);
    EXPECT_EQ(ad.myTexture->height, 32);
    EXPECT_EQ(ad.myTexture->rgba, icon(64, 32, 90).rgba);
    ASSERT_TRUE(ad.spriteRunTime);
    // The sprite uses the record's own texture object, not a copy of its pixels.
    EXPECT_EQ(ad.spriteRunTime->pixels, ad.myTexture);
    EXPECT_EQ(ad.spriteRunTime->pivot, Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(ad.spriteRunTime->pixelsPerUnit, 100);

    // Fetched once per process: nothing asks again, whatever scenes come and go.
    game.engine.loadScene(1);
    game.engine.runFor(30);
    EXPECT_EQ(http.client->count(kCatalogue), 1);
}

TEST_F(ServerIconADTest, AnyAnswerButA200IsLoggedAndAskedAgainAfterTheWait) {
    // Queued replies are used up in order before the standing answer takes over. The requests fall
    // at 0, 1, 3 and 6 s, so the three failures come first and the fourth request gets the 200.
    http.client->queue(kCatalogue, ScriptedHttpClient::Reply::statusOnly(204));
    http.client->queue(kCatalogue, ScriptedHttpClient::Reply::failure("Could not resolve host: promo.test"));
    http.client->queue(kCatalogue, ScriptedHttpClient::Reply::statusOnly(301));
    http.client->answer(kCatalogue, ScriptedHttpClient::Reply::ok("[]"));
    game.start();
    game.engine.runFor(1 + 2 + 3 + 0.1);
    // A failure logs the status, the marker and the reason. With no response at all the status is
    // 0, and the reason is the client's own message instead of "HTTP" and the number.
    std::vector<std::string> expected = {"204",
                                         "webRequest.isNetworkError",
                                         "HTTP 204",
                                         "0",
                                         "webRequest.isNetworkError",
                                         "Could not resolve host: promo.test",
                                         "301",
                                         "webRequest.isNetworkError",
                                         "HTTP 301",
                                         "200",
                                         "[]",
                                         "0"};
    std::vector<std::string> lines = game.linesFrom("204");
    ASSERT_GE(lines.size(), expected.size());
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(http.client->count(kCatalogue), 4);
    EXPECT_TRUE(game.service()->adsFetched);
    // Three failures raised the wait from 1 to 4; the good answer does not set it back.
    EXPECT_EQ(game.service()->waitTime, 4);
}

TEST_F(ServerIconADTest, ALaterServiceObjectIsDestroyedAndItsButtonAdopted) {
    answerOneShownRecord();
    game.start();
    game.engine.runFrames(3);
    ServerIconAD* first = game.service();
    GameObject* firstButton = game.object("MoreGamesClicked");

    game.engine.loadScene(1);
    game.engine.runFrames(2);
    // The menu scene brings its own service object when it loads, so here a second one meets the
    // one that outlived the scene changes.
    game.engine.loadScene(0);
    game.engine.runFrames(2);
    int services = 0;
    for (GameObject* o : game.engine.allObjects()) services += o->getComponent<ServerIconAD>() != nullptr;
    EXPECT_EQ(services, 1);
    EXPECT_EQ(game.service(), first);
    EXPECT_EQ(http.client->count(kCatalogue), 1);

    // The surviving panel opens from the new menu's button and hides that button.
    GameObject* button = game.object("MoreGamesClicked");
    ASSERT_TRUE(button);
    EXPECT_NE(button, firstButton);
    ASSERT_TRUE(ui::clickByName("MoreGamesClicked"));
    EXPECT_TRUE(game.shown("AdsPanel"));
    EXPECT_FALSE(button->activeSelf());
    ASSERT_TRUE(ui::clickByName("CloseAdsPanel"));
    EXPECT_FALSE(game.shown("AdsPanel"));
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(ServerIconADTest, IconsComeOnlyForPlacesAndSlotsAtMostFourAtOnce) {
    std::string body = "[";
    for (int i = 0; i < 12; ++i)
        body += (i ? "," : "") + record(i, "com.maker.app" + std::to_string(i), true,
                                        "http://promo.test/" + std::to_string(i) + ".png");
    http.client->answer(kCatalogue, ScriptedHttpClient::Reply::ok(body + "]"));
    for (int i = 0; i < 12; ++i)
        http.client->answer("http://promo.test/" + std::to_string(i) + ".png", {200, pngA, {}, 6});
    game.start();
    // Slots that start before the catalogue comes ask for their icons too (index 20 has no record).
    for (int index : {5, 7, 9, 20}) game.addSlot(index);
    int most = 0;
    // Sampled after each frame, because the peak is over once the downloads are done. 120 frames
    // are 2 s.
    for (int frame = 0; frame < 120; ++frame) {
        game.engine.runFrames(1);
        most = std::max(most, http.client->inFlight());
    }
    ServerIconAD* s = game.service();
    ASSERT_EQ(s->fetchedAds.size(), 12u);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(game.object("IconPlace" + std::to_string(k))->activeSelf()) << k;
    // Seven icons are wanted, more than the cap, so the peak must reach the cap exactly and not
    // just stay below it.
    EXPECT_EQ(most, ServerIconAD::kDownloadsAtOnce);
    // Places 0..3 and the slots' 5, 7, 9, in that order; 2 (Slot2) and 0 (PromoSlot) only once.
    std::vector<std::string> icons(http.client->requests.begin() + 1, http.client->requests.end());
    EXPECT_EQ(icons, (std::vector<std::string>{"http://promo.test/0.png", "http://promo.test/1.png",
                                               "http://promo.test/2.png", "http://promo.test/3.png",
                                               "http://promo.test/5.png", "http://promo.test/7.png",
                                               "http://promo.test/9.png"}));
    for (int k = 0; k < 12; ++k) {
        // All twelve records are active and kept, so k is the index in fetchedAds as well as the
        // number in the icon's address.
        bool wanted = k < 4 || k == 5 || k == 7 || k == 9;
        EXPECT_EQ(s->fetchedAds[static_cast<size_t>(k)]->ready, wanted) << k;
        EXPECT_EQ(game.logs.count("fetched " + std::to_string(k)), wanted ? 1 : 0) << k;
    }

    // A slot that comes later asks then; its icon is shown at a later poll. Asking twice fetches once.
    game.addSlot(11);
    s->requestIcon(11);
    ASSERT_TRUE(game.engine.runUntil([&] { return game.iconShown("Slot11"); }, 15));
    EXPECT_EQ(http.client->count("http://promo.test/11.png"), 1);
    EXPECT_TRUE(game.iconShown("Slot5"));
    EXPECT_FALSE(game.iconShown("Slot20"));
}

TEST_F(ServerIconADTest, PanelOperations) {
    http.client->answer(kCatalogue, ScriptedHttpClient::Reply::ok(threeRecords()));
    game.start();
    ServerIconAD* s = game.service();
    // Before the catalogue: no records, the button keeps the panel closed.
    s->MoreGamesClicked();
    EXPECT_FALSE(game.shown("AdsPanel"));
    EXPECT_TRUE(game.shown("MoreGamesClicked"));
    // ShowAdsPanel opens the panel even with no records; the check for an empty list belongs to
    // MoreGamesClicked.
    s->ShowAdsPanel();
    EXPECT_TRUE(game.shown("AdsPanel"));
    s->HideAdsPanel();
    EXPECT_FALSE(game.shown("AdsPanel"));

    game.engine.runFrames(3);
    s->MoreGamesClicked();
    EXPECT_TRUE(game.shown("AdsPanel"));
    EXPECT_FALSE(game.shown("MoreGamesClicked"));
    s->CancelMoreGames();
    EXPECT_FALSE(game.shown("AdsPanel"));
    EXPECT_TRUE(game.shown("MoreGamesClicked"));
}

TEST_F(ServerIconADTest, UnusedBackKeySwitchesScenesAtMostOncePerSecondOfRealTime) {
    game.start();
    auto pressAt = [&](double t) {
        game.engine.runUntil([&] { return game.engine.time().realtime >= t - 1e-9; }, 100);
        Input::pressKey(Key::Escape);
        game.engine.runFrames(2);  // the press counts in the next update; the switch at that frame's end
    };
    pressAt(0.5);  // within the first second after start-up: ignored
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    // Accepted, so the next press counts from 2.2 s on: 1.7 is too early, 2.7 is not.
    pressAt(1.2);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    pressAt(1.7);  // 0.5 s after the accepted press
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    pressAt(2.7);  // 1.5 s after it: back to the menu
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);

    // Real time, not game time: the key works at time scale 0 and in any other scene.
    game.engine.loadScene(2);
    game.engine.runFrames(1);
    Time::setTimeScale(0);
    // Game time stands still at scale 0, but pressAt still gets here because it waits on real
    // time.
    pressAt(4.0);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    EXPECT_EQ(Time::timeScale(), 1) << "the menu must not start with the clock stopped";

    // A press that the scene's own handling used is not the shortcut's.
    game.engine.backKey().addHandler(*game.service(), [] { return true; });
    // This is 1.5 s after the last accepted press, so the one-second limit cannot be the reason
    // for staying. The scene is 0, from which an unused press would have gone to scene 1.
    pressAt(5.5);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
}

TEST_F(ServerIconADTest, SlotsPollAtTheServiceWaitWhileOffline) {
    answerOneShownRecord();
    game.device->reach = Reachability::NotReachable;
    game.start();
    game.engine.runFor(50);
    EXPECT_EQ(game.service()->waitTime, 10);
    EXPECT_TRUE(http.client->requests.empty());
    game.device->reach = Reachability::ViaLocalAreaNetwork;

    // The fetch at 55 s brings the catalogue and the icon within two frames, just after the slot's poll of
    // that moment found no icon; the slot's next poll comes a full wait of 10 s later.
    double readyAt = -1, shownAt = -1;
    // Up to 20 s more, to 70 s, which leaves room past the poll expected at 65 s. -1 marks a
    // moment not seen yet.
    for (int i = 0; i < 60 * 20 && shownAt < 0; ++i) {
        game.engine.runFrames(1);
        ServerIconAD* s = game.service();
        if (readyAt < 0 && !s->fetchedAds.empty() && s->fetchedAds[0]->ready) readyAt = Time::time();
        if (game.iconShown("PromoSlot")) shownAt = Time::time();
    }
    EXPECT_NEAR(readyAt, 55.05, 0.06);
    EXPECT_NEAR(shownAt, 65.0, 0.1);
}

TEST_F(ServerIconADTest, ShowAdIconPutsTheIconOnTheServiceWithAFreshClickBox) {
    answerOneShownRecord();
    game.start();
    game.engine.runFrames(4);
    ServerIconAD* s = game.service();
    // One record is kept, so 0 is the one valid index; 5 and -1 lie beyond either end.
    s->ShowAdIcon(5);  // no such record: nothing happens
    s->ShowAdIcon(-1);
    EXPECT_FALSE(s->gameObject().getComponent<ui::Image>()->enabled());
    s->ShowAdIcon(0);
    // The second call must replace the click box of the first, not add another beside it.
    s->ShowAdIcon(0);
    auto* image = s->gameObject().getComponent<ui::Image>();
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->picture, s->fetchedAds[0]->spriteRunTime);
    int boxes = 0;
    // A box destroyed by the second call may still be among the children at this point, so
    // destroyed ones are left out of the count.
    for (GameObject* c : s->gameObject().children())
        if (c->name == ServerIconAD::kClickBoxName && !c->destroyed()) {
            ++boxes;
            EXPECT_EQ(c->getComponent<ui::RectTransform>()->rect().size, Vec2(64, 32));
        }
    EXPECT_EQ(boxes, 1);
}

TEST(ScaleIconsTest, SizedByTheOrthographicCameraAndMovedToTheLeftEdge) {
    Engine engine;
    Camera* camera = nullptr;
    GameObject* target = nullptr;
    engine.setBuildList({[&](Scene& s) {
        GameObject* cam = s.createObject("MainCamera");
        camera = cam->addComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        // The camera stands off centre, so the left edge expected below depends on its position
        // and not just on its size.
        cam->transform().localPosition = {3, 0, -10};
        target = s.createObject("Icon");
        target->transform().localPosition = {40, 2, 7};
        target->addComponent<ScaleIcons>();
        // Left inactive while the scene is built, so that the component first acts at
        // setActive(true) below, with the camera in place.
        target->setActive(false);
    }});
    engine.loadFirstScene(0);
    target->setActive(true);
    // The scale is orthographicSize times 180 in x and y: 5 gives 900, and 2 gives 360 further
    // down.
    EXPECT_EQ(target->transform().localScale, Vec3(900, 900, 1));
    Vec3 p = target->transform().position();
    EXPECT_FLOAT_EQ(p.x, camera->screenToWorldPoint({0, 0, 0}).x);
    EXPECT_NE(p.x, 40.f);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 7);

    camera->orthographicSize = 2;
    // The size is worked out on activation, so the changed camera is picked up by switching the
    // object off and on.
    target->setActive(false);
    target->setActive(true);
    EXPECT_EQ(target->transform().localScale, Vec3(360, 360, 1));
}

}  // namespace
