// The persistent menu music: one music object across menu and level selection, never restarted, replaced by a
// new one after the gameplay scene removed it.
#include <gtest/gtest.h>

#include "frontend/MenuButtons.h"
#include "support/FrontEndHarness.h"

using frontendtest::Game;
using frontendtest::TempDir;

namespace {

class BGMLoopTest : public ::testing::Test {
protected:
    void SetUp() override { frontendtest::resetProcessState(); }
    static int musicObjects(Game& g) {
        int n = 0;
        for (auto* o : g.engine.allObjects()) n += o->tag == BGMLoop::kTag;
        return n;
    }
    TempDir dir;
};

}  // namespace

TEST_F(BGMLoopTest, MenuToSelectionAndBackKeepsOneMusicObjectWithoutRestart) {
    Game g(dir.path, 0);
    g.click("PrivAccepted");
    platform::GameObject* first = BGMLoop::BGM.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g.audio->count("menu_music"), 1);

    for (int round = 0; round < 2; ++round) {
        g.click("Play");
        ASSERT_EQ(g.scene(), scenes::kLevelSelection);
        EXPECT_EQ(BGMLoop::BGM.get(), first);
        g.click("BackBtn");
        ASSERT_EQ(g.scene(), scenes::kMainMenu);
        g.engine.runFrames(2);
        EXPECT_EQ(musicObjects(g), 1);
        EXPECT_EQ(BGMLoop::BGM.get(), first);
    }
    EXPECT_EQ(g.audio->count("menu_music"), 1);
    EXPECT_TRUE(first->getComponent<platform::AudioSource>()->isPlaying());

    // The menu controls the surviving music, not the newcomer that removed itself.
    g.click("MusicBtn");
    EXPECT_FLOAT_EQ(first->getComponent<platform::AudioSource>()->volume, 0);
}

TEST_F(BGMLoopTest, AfterTheMusicWasDestroyedTheNextMenuBringsANewOne) {
    Game g(dir.path, 0);
    platform::Weak<platform::GameObject> first = BGMLoop::BGM;
    ASSERT_TRUE(first);
    platform::destroy(first.get());  // as a mission start does
    g.engine.runFrames(1);
    EXPECT_FALSE(BGMLoop::BGM);
    g.engine.loadScene(scenes::kMainMenu);
    g.engine.runFrames(2);
    ASSERT_TRUE(BGMLoop::BGM);
    EXPECT_FALSE(first);
    EXPECT_EQ(musicObjects(g), 1);
    EXPECT_EQ(g.audio->count("menu_music"), 2);
}
