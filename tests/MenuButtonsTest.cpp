// The main menu on a real preference file: first launch, privacy acceptance, relaunch, the three settings
// toggles, the back key and exit panel, play, rate, the policy link and quitting.
#include <gtest/gtest.h>

#include "frontend/MenuButtons.h"
#include "frontend/PrefKeys.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "support/FrontEndHarness.h"
#include "support/PlugIn.h"

using frontendtest::Game;
using frontendtest::TempDir;
namespace keys = prefkeys;

namespace {

// Fixture for launches of the main menu over one temporary data dir. GoogleTest builds a new
// fixture for each test, so no test sees another's preference file. Within a test, building a
// second Game on the same path is a relaunch that reads what the first one stored. Tests press
// buttons by object name through the harness and then read the effect back from the preferences,
// the fake services and the scene objects.
class MenuButtonsTest : public ::testing::Test {
protected:
    // Part of the checked state sits in statics such as MobAdsNetwork::instance and
    // isBannerCreated, which outlive a Game. They are reset before the test builds its first
    // launch.
    void SetUp() override { frontendtest::resetProcessState(); }
    // A launch whose privacy policy was accepted before.
    std::unique_ptr<Game> acceptedLaunch() {
        {
            // The inner scope ends the first Game before the second opens the same dir, so the
            // acceptance has to come back from the file and not from anything the first launch
            // held in memory.
            Game first(dir.path, 0);
            first.click("PrivAccepted");
        }
        return std::make_unique<Game>(dir.path, 0);
    }
    // Looks the component up anew for the Game it is given. The object and its component must both
    // exist, so call it while the menu scene is loaded.
    static MenuButtons& menu(Game& g) { return *g.object("MenuButtons")->getComponent<MenuButtons>(); }
    // A button without a picture gives an empty name, so a wrong state shows up as a failed
    // comparison and not as a null access.
    static std::string picture(Game& g, const std::string& button) {
        auto p = g.object(button)->getComponent<platform::ui::Button>()->picture();
        return p ? p->name : "";
    }
    TempDir dir;
};

}  // namespace

TEST_F(MenuButtonsTest, FirstLaunchStoresDefaultsAndHoldsTheGameBehindThePrivacyPanel) {
    Game g(dir.path, 0);
    // Two seconds go well past the one-second banner delay, so the zero ad calls below mean that
    // nothing was started, not that it was still due.
    g.engine.runFor(2);
    EXPECT_EQ(g.prefs().getString(keys::kMusic), "On");
    EXPECT_EQ(g.prefs().getString(keys::kSound), "On");
    EXPECT_EQ(g.prefs().getString(keys::kViber), "On");
    EXPECT_TRUE(g.active("PrivPolicy"));
    EXPECT_FALSE(g.active("MainMenu"));
    EXPECT_EQ(g.ads->initializeCalls(), 0);
    EXPECT_FALSE(MobAdsNetwork::instance->initialized);
    EXPECT_TRUE(g.device->keepScreenOn);
    EXPECT_EQ(g.designIds(), std::vector<std::string>{"MainMenu:GameStarted:1"});
    // Defaults are written but not applied: the toggles keep the scene's pictures.
    EXPECT_EQ(picture(g, "MusicBtn"), "music_on");
    // Analytics starts on the first launch even with the policy still open; only the ads wait for
    // the acceptance.
    EXPECT_EQ(g.analytics->initializeCount, 1);
}

TEST_F(MenuButtonsTest, AcceptingThePolicyStoresItStartsAdsAndAsksForTheBannerASecondLater) {
    Game g(dir.path, 0);
    g.click("PrivAccepted");
    EXPECT_TRUE(g.active("MainMenu"));
    EXPECT_FALSE(g.active("PrivPolicy"));
    EXPECT_EQ(g.ads->initializeCalls(), 1);
    EXPECT_EQ(g.designIds(),
              (std::vector<std::string>{"MainMenu:GameStarted:1", "MainMenu:PrivacyAccepted:1"}));
    // Another connection sees the acceptance at once.
    auto other = platform::SqlitePreferenceStore::open(dir.path);
    // The stored value for an accepted policy is 2, and a second connection can read it only once
    // it has reached the database.
    EXPECT_EQ(other->getInt(keys::kPrivPolicy), 2);

    // The banner request is the menu's alone if the manager was told to hide it meanwhile.
    MobAdsNetwork::instance->HideBanner();
    // The two runs bracket the delay: still hidden after 0.9 s, shown after 0.9 + 0.15 = 1.05 s.
    g.engine.runFor(0.9);
    EXPECT_EQ(MobAdsNetwork::instance->statusOfBanner, MobAdsNetwork::BannerStatus::Hide);
    g.engine.runFor(0.15);
    EXPECT_EQ(MobAdsNetwork::instance->statusOfBanner, MobAdsNetwork::BannerStatus::Show);
}

TEST_F(MenuButtonsTest, RelaunchAfterAcceptanceShowsTheMenuAtOnce) {
    auto g = acceptedLaunch();
    EXPECT_TRUE(g->active("MainMenu"));
    EXPECT_FALSE(g->active("PrivPolicy"));
    EXPECT_EQ(g->ads->initializeCalls(), 1);
    g->engine.runFor(1.1);
    EXPECT_TRUE(MobAdsNetwork::instance->initialized);
    EXPECT_TRUE(MobAdsNetwork::isBannerCreated);
}

TEST_F(MenuButtonsTest, StoredSettingsAreAppliedAtStart) {
    struct Case {
        const char* music;
        const char* sound;
        const char* viber;
        float volume;
        bool paused;
        const char* musicPicture;
        const char* soundPicture;
        const char* vibPicture;
    };
    const Case cases[] = {
        {"On", "On", "On", 1, false, "music_on", "sound_on", "vib_on"},
        {"Off", "Off", "Off", 0, true, "music_off", "sound_off", "vib_off"},
        // Only "On" exactly means on.
        {"on", "off", "ON", 0, true, "music_off", "sound_off", "vib_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.music) + "/" + c.sound + "/" + c.viber);
        // Each case has a data dir of its own, shadowing nothing and inheriting no value from the
        // case before it.
        TempDir d;
        {
            // The settings are written through a store that closes at the end of its scope, before
            // the Game opens the same file. The policy is left unaccepted, so the settings have to
            // apply at start even behind the privacy panel.
            auto store = platform::SqlitePreferenceStore::open(d.path);
            store->setString(keys::kMusic, c.music);
            store->setString(keys::kSound, c.sound);
            store->setString(keys::kViber, c.viber);
        }
        Game g(d.path, 0);
        auto* music = menu(g).music();
        ASSERT_NE(music, nullptr);
        EXPECT_FLOAT_EQ(music->volume, c.volume);
        // Holds in every case: the music setting works through the volume alone, while the sound
        // setting drives the global pause, which the music source ignores.
        EXPECT_TRUE(music->ignoreListenerPause);
        EXPECT_EQ(g.audio->paused(), c.paused);
        EXPECT_EQ(picture(g, "MusicBtn"), c.musicPicture);
        EXPECT_EQ(picture(g, "SoundBtn"), c.soundPicture);
        EXPECT_EQ(picture(g, "VibBtn"), c.vibPicture);
    }
}

TEST_F(MenuButtonsTest, MusicToggleSilencesAndRestoresTheMusic) {
    auto g = acceptedLaunch();
    auto* music = menu(*g).music();
    g->click("MusicBtn");
    EXPECT_EQ(g->prefs().getString(keys::kMusic), "Off");
    EXPECT_FLOAT_EQ(music->volume, 0);
    EXPECT_EQ(picture(*g, "MusicBtn"), "music_off");
    g->click("MusicBtn");
    EXPECT_EQ(g->prefs().getString(keys::kMusic), "On");
    EXPECT_FLOAT_EQ(music->volume, 1);
    EXPECT_EQ(picture(*g, "MusicBtn"), "music_on");
}

TEST_F(MenuButtonsTest, SoundToggleSetsTheGlobalPauseButTheMusicPlaysOn) {
    auto g = acceptedLaunch();
    auto* music = menu(*g).music();
    g->click("SoundBtn");
    EXPECT_EQ(g->prefs().getString(keys::kSound), "Off");
    EXPECT_TRUE(g->audio->paused());
    EXPECT_EQ(picture(*g, "SoundBtn"), "sound_off");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->ignoreListenerPause);
    EXPECT_GT(music->volume, 0);
    g->click("SoundBtn");
    EXPECT_EQ(g->prefs().getString(keys::kSound), "On");
    EXPECT_FALSE(g->audio->paused());
}

TEST_F(MenuButtonsTest, VibrationToggleVibratesOnlyWhenSwitchedOn) {
    auto g = acceptedLaunch();
    // Vibrating is the confirmation of switching on, so the count stays 0 after the first click
    // and reaches 1 after the second.
    g->click("VibBtn");  // On -> Off
    EXPECT_EQ(g->prefs().getString(keys::kViber), "Off");
    EXPECT_EQ(g->device->vibrations, 0);
    EXPECT_EQ(picture(*g, "VibBtn"), "vib_off");
    g->click("VibBtn");  // Off -> On
    EXPECT_EQ(g->prefs().getString(keys::kViber), "On");
    EXPECT_EQ(g->device->vibrations, 1);
    EXPECT_EQ(picture(*g, "VibBtn"), "vib_on");
}

TEST_F(MenuButtonsTest, AnOddStoredMusicValueCountsAsOffAndTheToggleStoresOn) {
    {
        auto store = platform::SqlitePreferenceStore::open(dir.path);
        store->setString(keys::kMusic, "on");
    }
    Game g(dir.path, 0);
    EXPECT_FLOAT_EQ(menu(g).music()->volume, 0);
    // Argument 0 is the music toggle. The stored "on" is not "On" and counts as off, so the toggle
    // moves to "On" and full volume.
    menu(g).changeSettings(0);
    EXPECT_EQ(g.prefs().getString(keys::kMusic), "On");
    EXPECT_FLOAT_EQ(menu(g).music()->volume, 1);
}

TEST_F(MenuButtonsTest, SettingsArgumentOutsideTheThreeTogglesDoesNothing) {
    auto g = acceptedLaunch();
    // The values -1 and 3 lie just outside the toggles. The 0.5 catches a conversion to int, which
    // would turn it into 0 and switch the music off.
    for (float arg : {-1.f, 0.5f, 3.f}) menu(*g).changeSettings(arg);
    EXPECT_EQ(g->prefs().getString(keys::kMusic), "On");
    EXPECT_EQ(g->prefs().getString(keys::kSound), "On");
    EXPECT_EQ(g->prefs().getString(keys::kViber), "On");
    EXPECT_EQ(g->device->vibrations, 0);
}

TEST_F(MenuButtonsTest, BackKeyAsksBeforeExitingAndNeverGetsPastThePrivacyPanel) {
    Game g(dir.path, 0);
    auto back = [&] {
        platform::Input::pressKey(platform::Key::Escape);
        // The key press is only queued here; the frames let the menu read it and the panels change
        // before the test looks.
        g.engine.runFrames(2);
    };
    g.engine.runFor(1.5);  // past the first second, where the promo shortcut would already switch scenes
    back();
    EXPECT_TRUE(g.active("PrivPolicy"));
    EXPECT_FALSE(g.active("ExitPanel"));
    EXPECT_EQ(g.scene(), 0);

    g.click("PrivAccepted");
    back();
    EXPECT_TRUE(g.active("ExitPanel"));
    EXPECT_EQ(g.scene(), 0);
    back();  // the open panel closes, as with its cancel button
    EXPECT_FALSE(g.active("ExitPanel"));
    EXPECT_TRUE(g.active("MainMenu"));
    EXPECT_EQ(g.scene(), 0);
    g.click("OpenExitPanel");
    EXPECT_TRUE(g.active("ExitPanel"));
    g.click("CloseExitPanel");
    EXPECT_FALSE(g.active("ExitPanel"));
}

TEST_F(MenuButtonsTest, ExitQuitsAndReportsBothQuitEvents) {
    auto g = acceptedLaunch();
    g->click("OpenExitPanel");
    g->click("Exit");
    EXPECT_TRUE(g->engine.quitRequested());
    // The Exit button only requests the quit. The events are read after the engine has shut down,
    // when both must be the last two, in this order.
    g->engine.shutdown();
    auto ids = g->designIds();
    // Guards the index below: with fewer than two entries, the unsigned size() - 2 would wrap
    // around.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[ids.size() - 2], "MainMenu:ApplicationQuit:1");
    EXPECT_EQ(ids.back(), "MainMenu:QuitGame:1");
}

TEST_F(MenuButtonsTest, PlayRateAndPolicyLink) {
    auto g = acceptedLaunch();
    // A baseline for the count at the end. Rate and Play are clicked as buttons and add one sound
    // each, while VisitWeb is called directly and adds none, which gives clicks + 2.
    int clicks = g->audio->count("click");
    g->click("Rate");
    EXPECT_EQ(g->prefs().getInt(keys::kIsRated), 1);
    ASSERT_EQ(g->device->openedUrls.size(), 1u);
    EXPECT_EQ(g->device->openedUrls[0], "market://details?id=com.pillion.game");
    EXPECT_EQ(g->designIds().back(), "MainMenu:RateUS:1");

    menu(*g).VisitWeb();
    ASSERT_EQ(g->device->openedUrls.size(), 2u);
    EXPECT_TRUE(g->device->openedUrls[1].ends_with("/privacy-policy.html")) << g->device->openedUrls[1];
    EXPECT_EQ(g->designIds().back(), "MainMenu:VisitWeb:1");

    g->click("Play");
    EXPECT_EQ(g->designIds().back(), "MainMenu:PlayButtonClicked:1");
    EXPECT_EQ(g->scene(), scenes::kLevelSelection);
    EXPECT_EQ(g->audio->count("click"), clicks + 2);  // every menu button clicks
}

TEST_F(MenuButtonsTest, AcceptanceIsTheOneWriteFlushedAtOnce) {
    Game g(dir.path);
    // The memory store goes in before the scene starts, so every write of the menu lands in it and
    // its saves counter records each explicit flush.
    auto* store = testsupport::plugIn<platform::MemoryPreferenceStore>(g.engine.services().prefs);
    g.start(scenes::kMainMenu);
    // A settings change and a rating both write preferences, yet neither may flush; the counter
    // has to be still 0 before the acceptance.
    menu(g).changeSettings(0);
    menu(g).Rate();
    EXPECT_EQ(store->saves, 0);
    g.click("PrivAccepted");
    EXPECT_EQ(store->saves, 1);
    EXPECT_EQ(store->getInt(keys::kPrivPolicy), 2);
}
