// levelManager: which mission starts, the briefing and the freeze, the audio settings (also as heard through
// the real mixer), the out-of-range fallback, the menu music and the quit event.
#include <gtest/gtest.h>

#include "frontend/BGMLoop.h"
#include "frontend/PrefKeys.h"
#include "platform/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/ui/Label.h"
#include "support/GameplayHarness.h"

namespace {

using missiontest::Gameplay;

// Looks the label up anew on each call and dereferences it directly, so the scene has to be
// started first.
std::string briefing(const Gameplay& g) {
    return g.object("Text")->getComponent<platform::ui::Label>()->text;
}

TEST(LevelManagerTest, StartsOnlyTheSelectedMissionFrozenBehindItsBriefing) {
    Gameplay g(7);
    g.start();
    // Goes through all fifteen roots, so a second mission left active beside the seventh would
    // show up as well.
    for (int level = 1; level <= 15; ++level)
        EXPECT_EQ(g.active("Level" + std::to_string(level) + "Root"), level == 7) << level;
    EXPECT_EQ(briefing(g), "Pick 2 passenger from different locations & drop them to shopping mall.");
    EXPECT_TRUE(g.active("DestPanel"));
    // Scaled time stands at 0 while the briefing is open; the check after the three seconds below
    // depends on it.
    EXPECT_EQ(platform::Time::timeScale(), 0);
    EXPECT_TRUE(g.device->keepScreenOn);
    EXPECT_EQ(tasksCompleted::completedTasks, 0);
    EXPECT_EQ(MobAdsNetwork::instance->statusOfBanner, MobAdsNetwork::BannerStatus::Show);
    const auto ids = g.analytics->designIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "GamePlay:levelStart:7"), ids.end());
    g.runSeconds(3);
    EXPECT_FLOAT_EQ(Timer::timeRemaining, 180) << "the countdown stands still behind the briefing";
}

TEST(LevelManagerTest, BriefingTextsOfFirstAndLastMission) {
    // The texts are compared character by character, so the double space in mission 5 counts. Each
    // pass builds its own Gameplay, which is gone before the next one starts.
    for (auto [level, text] : {std::pair{1, "Pick a passenger from a bus Stop & drop him to home."},
                               std::pair{5, "Take people from 2 different locations and drop them  in town."},
                               std::pair{15,
                                         "Pick people from 5 different terminals & drop them to 5 different "
                                         "locations one by one."}}) {
        Gameplay g(level);
        g.start();
        EXPECT_EQ(briefing(g), text);
    }
}

class OutOfRangeTest : public ::testing::TestWithParam<int> {};
// 0 and 16 lie directly outside the valid range 1 to 15; -3 and 1000 lie far outside it.
INSTANTIATE_TEST_SUITE_P(Levels, OutOfRangeTest, ::testing::Values(0, 16, -3, 1000));

TEST_P(OutOfRangeTest, FallsBackToMissionOneWithOneLogLine) {
    const int level = GetParam();
    // Made before the scene starts, so that it is already listening when the fallback writes its
    // line.
    platform::log::Capture log;
    Gameplay g(level);
    g.start();
    EXPECT_TRUE(g.active("Level1Root"));
    // The selection itself is rewritten, not just the root that is shown, so code reading it later
    // agrees with the mission on screen.
    EXPECT_EQ(LevelSelection::SelectedLevel, 1);
    EXPECT_EQ(log.count("Level " + std::to_string(level) + " is not a mission; starting mission 1"), 1);
    EXPECT_EQ(briefing(g), "Pick a passenger from a bus Stop & drop him to home.");
    const auto ids = g.analytics->designIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "GamePlay:levelStart:1"), ids.end());
    EXPECT_FLOAT_EQ(Timer::timeRemaining, 180);
}

// music and sound are the stored settings, the other three the expected result. volume follows the
// music setting and paused the sound setting. ignorePause is what keeps music audible with sound
// off: in the case On/Off the listener is paused, but both sources ignore it.
struct SettingsCase {
    const char* music;
    const char* sound;
    float volume;
    bool ignorePause;
    bool paused;
};

class SetSettingsTest : public ::testing::TestWithParam<SettingsCase> {};
INSTANTIATE_TEST_SUITE_P(Audio, SetSettingsTest,
                         ::testing::Values(SettingsCase{"", "", 1, false, false},
                                           SettingsCase{"Off", "On", 0, false, false},
                                           SettingsCase{"On", "Off", 1, true, true},
                                           SettingsCase{"On", "On", 1, true, false},
                                           SettingsCase{"Off", "Off", 0, false, true}));

TEST_P(SetSettingsTest, AppliesMusicToBothSourcesAndSoundToTheGlobalPause) {
    const SettingsCase& c = GetParam();
    Gameplay g(2);
    auto& prefs = *platform::services().prefs;
    // The settings have to be stored before start(), which applies them. A case with an empty text
    // skips the write, so the key stays absent and the default path is tested.
    if (*c.music) prefs.setString(prefkeys::kMusic, c.music);
    if (*c.sound) prefs.setString(prefkeys::kSound, c.sound);
    g.start();
    for (const char* name : {"GamePlayBGM", "TrafficHorns"}) {
        auto* source = g.object(name)->getComponent<platform::AudioSource>();
        EXPECT_EQ(source->volume, c.volume) << name;
        EXPECT_EQ(source->ignoreListenerPause, c.ignorePause) << name;
    }
    EXPECT_EQ(platform::services().audio->paused(), c.paused);
    // A setting that was absent is written back as "On", while a stored one keeps its value. The
    // sources still differ: without stored settings ignoreListenerPause stays false, with music
    // stored as "On" it becomes true.
    EXPECT_EQ(prefs.getString(prefkeys::kMusic), *c.music ? c.music : "On");
    EXPECT_EQ(prefs.getString(prefkeys::kSound), *c.sound ? c.sound : "On");
}

// The settings heard through the real mixer (offline, no device), on the riding scene with the bike idling:
// music off leaves only the effects (engine, city ambience), sound off only the music and the horns. Each
// part is measured alone: the other part's sources stopped, and the music restarted for its turn.
TEST(LevelManagerTest, MusicOffSilencesTheMusicSoundOffTheEffects) {
    struct Case {
        const char* music;
        const char* sound;
        bool musicHeard, effectsHeard;
    } cases[] = {{"On", "On", true, true},
                 {"Off", "On", false, true},
                 {"On", "Off", true, false},
                 {"Off", "Off", false, false}};
    for (const Case& c : cases) {
        Gameplay g(1);
        auto owned = std::make_unique<platform::sdl::SdlAudio>(false);
        // Ownership moves to the engine's services below; this plain pointer is kept for calling
        // mix() and is used only while g lives.
        platform::sdl::SdlAudio* mixer = owned.get();
        g.engine.services().audio = std::move(owned);
        // The harness's pointer is cleared because the services now hold the mixer in place of the
        // audio it was set up with.
        g.audio = nullptr;
        auto& prefs = *platform::services().prefs;
        prefs.setString(prefkeys::kMusic, c.music);
        prefs.setString(prefkeys::kSound, c.sound);
        g.start();
        g.dismissBriefing();
        g.engine.runFrames(10);
        // Pulls half a second of sound out of the mixer and returns its root mean square. The
        // buffer holds two floats per frame, so mix() is asked for half as many frames as there
        // are floats; at a rate of 48000 that would be 48000 floats and 24000 frames.
        auto rms = [&] {
            std::vector<float> out(size_t(0.5 * platform::sdl::SdlAudio::kRate) * 2);
            mixer->mix(out.data(), int(out.size() / 2));
            double sum = 0;
            for (float v : out) sum += double(v) * v;
            return std::sqrt(sum / double(out.size()));
        };
        std::vector<platform::AudioSource*> music, effects;
        // Sorts every source in the scene by the name of its object: the two music objects go to
        // one list, everything else counts as an effect.
        for (platform::GameObject* o : g.engine.allObjects())
            for (auto* s : o->getComponents<platform::AudioSource>())
                (o->name == "GamePlayBGM" || o->name == "TrafficHorns" ? music : effects).push_back(s);
        // With a source missing here, a silent result further down would prove nothing about the
        // settings.
        ASSERT_EQ(music.size(), 2u);

        for (auto* s : music) s->stop();
        g.engine.runFrames(1);
        double effectsLevel = rms();
        // The effects stay stopped from here on, so the second measurement holds only the music,
        // which was stopped for the first and has to be played again.
        for (auto* s : effects) s->stop();
        for (auto* s : music) s->play();
        g.engine.runFrames(1);
        double musicLevel = rms();
        // A level above 0.01 counts as heard. The checks below are stricter for a part that is
        // switched off and want exactly zero.
        EXPECT_EQ(effectsLevel > 0.01, c.effectsHeard) << c.music << "/" << c.sound << ": " << effectsLevel;
        EXPECT_EQ(musicLevel > 0.01, c.musicHeard) << c.music << "/" << c.sound << ": " << musicLevel;
        if (!c.effectsHeard) {
            EXPECT_EQ(effectsLevel, 0) << "silence, not just quiet";
        }
        if (!c.musicHeard) {
            EXPECT_EQ(musicLevel, 0) << "silence, not just quiet";
        }
    }
}

TEST(LevelManagerTest, MenuMusicStopsWhenAMissionStarts) {
    // The music reference and the selected level are static and outlive the engine, so they are
    // reset before the test and again after it.
    missiontest::resetProcessState();
    platform::Engine engine;
    engine.setBuildList(scenes::buildList());
    engine.loadFirstScene(scenes::kMainMenu);
    engine.runFrames(2);
    // Makes sure the menu music is there at all; otherwise the checks after the scene change would
    // pass without it.
    ASSERT_TRUE(BGMLoop::BGM);
    LevelSelection::SelectedLevel = 4;
    engine.loadScene(scenes::kGameplay);
    engine.runFrames(2);
    EXPECT_FALSE(BGMLoop::BGM);
    // Besides the static reference, no object with the music's tag may be left in the new scene.
    EXPECT_EQ(engine.findGameObjectsWithTag(BGMLoop::kTag).size(), 0u);
    missiontest::resetProcessState();
}

TEST(LevelManagerTest, QuittingDuringGameplaySendsTheQuitEvent) {
    Gameplay g(3);
    g.start();
    g.engine.shutdown();
    const auto ids = g.analytics->designIds();
    // Counts instead of searching, so an event sent twice during shutdown fails too.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "GamePlay:QuitGame:1"), 1);
}

}  // namespace
