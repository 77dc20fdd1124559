// The back-key rule on a bare engine: the panel shown last takes the press, a panel without an action keeps
// it, scene handlers are asked newest first while their owners are active, and only a press nobody took
// reads as unhandled, for that frame alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/BackClosable.h"
#include "scenes/UiBuilder.h"

using namespace platform;
namespace sui = scenes::ui;

namespace {

// Records whether a back press reached update() unhandled.
class UnhandledProbe : public Component {
public:
    std::vector<long> frames;
    void update() override {
        if (Input::backUnhandled()) frames.push_back(Time::frameCount());
    }
};

class BackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.setBuildList({[this](Scene& s) {
            GameObject* c = sui::canvas(s, "Canvas");
            for (const char* name : {"First", "Second"}) {
                GameObject* panel =
                    sui::panel(s, c, name, sui::kCenter, {0, 0}, {400, 200}, Color::rgb(0, 0, 0));
                panel->addComponent<ui::BackClosable>()->onBack = [this, panel, name = std::string(name)] {
                    log.push_back(name);
                    panel->setActive(false);
                };
                panel->setActive(false);
                panels.push_back(panel);
            }
            GameObject* a = s.createObject("HandlerA");
            GameObject* b = s.createObject("HandlerB");
            owners = {a->addComponent<UnhandledProbe>(), b->addComponent<UnhandledProbe>()};
            probe = owners[0];
        }});
        engine.loadFirstScene(0);
        engine.runFrames(1);
    }
    // One press, one frame.
    void back() {
        Input::pressKey(Key::Escape);
        engine.runFrames(1);
    }
    Engine engine;
    std::vector<GameObject*> panels;
    std::vector<UnhandledProbe*> owners;
    UnhandledProbe* probe = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(BackKeyTest, PanelShownLastClosesFirstAndKeepsTheKeyFromEverythingBehind) {
    engine.backKey().addHandler(*owners[0], [&] {
        log.push_back("handler");
        return true;
    });
    panels[1]->setActive(true);
    panels[0]->setActive(true);  // shown last: on top, although it was built first
    back();
    back();
    EXPECT_EQ(log, (std::vector<std::string>{"First", "Second"}));
    back();  // no panel left: the scene handler
    EXPECT_EQ(log.back(), "handler");

    // A panel inside a hidden parent is not open; one without an action keeps the key.
    log.clear();
    panels[0]->getComponent<ui::BackClosable>()->keepKey();
    panels[0]->setActive(true);
    panels[0]->parent()->setActive(false);
    EXPECT_EQ(engine.backKey().topPanel(), nullptr);
    panels[0]->parent()->setActive(true);
    back();
    back();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(panels[0]->activeInHierarchy());
    EXPECT_TRUE(probe->frames.empty());
}

TEST_F(BackKeyTest, HandlersAreAskedNewestFirstWhileTheirOwnersAreActive) {
    std::vector<std::string> asked;
    auto handler = [&](std::string name, bool consumes) {
        return [&asked, name, consumes] {
            asked.push_back(name);
            return consumes;
        };
    };
    engine.backKey().addHandler(*owners[0], handler("A", true));
    int b = engine.backKey().addHandler(*owners[1], handler("B", false));
    back();
    EXPECT_EQ(asked, (std::vector<std::string>{"B", "A"}));

    asked.clear();
    owners[0]->gameObject().setActive(false);  // A's owner hidden: skipped, and nobody consumes
    back();
    EXPECT_EQ(asked, (std::vector<std::string>{"B"}));
    EXPECT_EQ(owners[1]->frames.size(), 1u) << "B's probe saw the press go unused";

    asked.clear();
    owners[0]->gameObject().setActive(true);
    engine.backKey().removeHandler(b);
    destroy(&owners[0]->gameObject());  // gone at the end of this frame, with its handler
    engine.runFrames(1);
    back();
    EXPECT_TRUE(asked.empty());
}

TEST_F(BackKeyTest, OnlyAPressNobodyTookReadsAsUnhandledAndOnlyInItsFrame) {
    back();
    ASSERT_EQ(probe->frames.size(), 1u);
    EXPECT_EQ(probe->frames[0], engine.time().frameCount);
    engine.runFrames(3);
    EXPECT_EQ(probe->frames.size(), 1u);

    engine.backKey().addHandler(*owners[1], [] { return true; });
    back();
    EXPECT_EQ(probe->frames.size(), 1u);
    panels[0]->setActive(true);
    Input::pressKey(Key::Enter);  // not the back key: the panel stays
    engine.runFrames(1);
    EXPECT_TRUE(panels[0]->activeInHierarchy());
}

namespace {
// An ad network whose full-screen ad the test puts up.
struct ShownAd : AdNetwork {
    AdDisplay shown;
    int closes = 0;
    AdDisplay display() const override { return shown; }
    void pressClose() override {
        ++closes;
        shown = {};
    }
};
}  // namespace

TEST_F(BackKeyTest, AFullScreenAdTakesTheKeyAndClosesOnceItOffersItsCloseButton) {
    auto owned = std::make_unique<ShownAd>();
    ShownAd* ads = owned.get();
    engine.services().ads = std::move(owned);
    int asked = 0;
    engine.backKey().addHandler(*owners[1], [&] { return ++asked > 0; });
    panels[0]->setActive(true);

    ads->shown.fullScreen = AdDisplay::FullScreen::Rewarded;  // the video runs, no close button yet
    back();
    EXPECT_EQ(ads->closes, 0);
    ads->shown.closable = true;
    back();
    EXPECT_EQ(ads->closes, 1);
    EXPECT_TRUE(log.empty()) << "the panel under the ad saw the key";
    EXPECT_TRUE(probe->frames.empty());
    back();  // the ad is gone: the panel again
    EXPECT_EQ(log, (std::vector<std::string>{"First"}));
    EXPECT_EQ(asked, 0);
}
