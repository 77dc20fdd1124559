// A headless game for front-end tests: the real scenes, a real preference file in a temporary data dir, the
// simulated ad network behind an ad manager, and recording analytics, device and audio. Every process-wide
// value is reset on construction, so each test starts like a fresh launch.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PlugIn.h"
#include "TempDir.h"
#include "ads/MobAdsNetwork.h"
#include "frontend/BGMLoop.h"
#include "frontend/LevelSelection.h"
#include "mission/Timer.h"
#include "mission/levelManager.h"
#include "mission/tasksCompleted.h"
#include "platform/AnalyticsService.h"
#include "platform/AudioSource.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/Time.h"
#include "platform/adsdk/SimulatedAdNetwork.h"
#include "platform/ui/UiEvents.h"
#include "promo/ServerIconAD.h"
#include "scenes/Scenes.h"

namespace frontendtest {

namespace fs = std::filesystem;

// A data dir that is removed with the object.
using TempDir = testsupport::TempDir;

using scenes::resetProcessState;

// Gives a scene an ad manager when its content has none, so screens entered directly can reach one.
inline void ensureAdManager(platform::Scene& scene) {
    for (auto& o : scene.objects())
        if (o->getComponent<MobAdsNetwork>()) return;
    platform::GameObject* o = scene.createObject("TestAdManager");
    auto* ads = o->addComponent<MobAdsNetwork>();
    ads->InterstitialIds = {MobAdsNetwork::kTestInterstitialId};
    ads->PackageName = "com.pillion.game";
}

class Game {
public:
    // One launch on `dataDir`; `firstScene` is where it starts (0 like the real game).
    explicit Game(const fs::path& dataDir, int firstScene = -1,
                  platform::adsdk::SimulatedAdConfig adConfig = {})
        : engine(config()) {
        resetProcessState();
        platform::Time::setTimeScale(1);
        auto& s = engine.services();
        s.prefs = platform::SqlitePreferenceStore::open(dataDir);
        analytics = testsupport::plugIn<platform::RecordingAnalytics>(s.analytics);
        device = dynamic_cast<platform::RecordingDevice*>(s.device.get());
        audio = dynamic_cast<platform::RecordingAudio*>(s.audio.get());
        adConfig.autoCompleteSeconds = adConfig.autoCompleteSeconds < 0 ? 6 : adConfig.autoCompleteSeconds;
        ads = testsupport::plugIn<platform::adsdk::SimulatedAdNetwork>(s.ads, adConfig);
        auto list = scenes::buildList();
        for (auto& builder : list)
            builder = [inner = builder](platform::Scene& scene) {
                inner(scene);
                ensureAdManager(scene);
            };
        engine.setBuildList(list);
        if (firstScene >= 0) start(firstScene);
    }
    ~Game() { resetProcessState(); }

    void start(int scene = 0) {
        engine.loadFirstScene(scene);
        engine.runFrames(1);
    }
    static platform::Engine::Config config() {
        platform::Engine::Config c;
        c.fixedFrameTime = 1.0 / 60.0;
        c.sceneLoadSeconds = 0.25;
        return c;
    }

    platform::PreferenceStore& prefs() { return *engine.services().prefs; }
    // Presses the named button, then lets one frame pass.
    void click(const std::string& name) {
        ASSERT_TRUE(platform::ui::clickByName(name)) << "no active button " << name;
        engine.runFrames(1);
    }
    bool active(const std::string& name) {
        for (auto* o : engine.allObjects())
            if (o->name == name && o->activeInHierarchy()) return true;
        return false;
    }
    // Any object with the name, active or not.
    platform::GameObject* object(const std::string& name) {
        platform::GameObject* found = nullptr;
        for (auto* o : engine.allObjects())
            if (o->name == name && (!found || o->activeInHierarchy())) found = o;
        return found;
    }
    int scene() { return platform::SceneManager::activeSceneIndex(); }
    bool runUntilScene(int index, double seconds = 10) {
        return engine.runUntil([&] { return scene() == index; }, seconds);
    }
    void setOnline(bool online) {
        device->reach =
            online ? platform::Reachability::ViaLocalAreaNetwork : platform::Reachability::NotReachable;
    }
    // Design-event identifiers sent so far.
    std::vector<std::string> designIds() const { return analytics->designIds(); }
    int designCount(const std::string& id) const {
        int n = 0;
        for (auto& d : analytics->designIds()) n += d == id;
        return n;
    }

    platform::Engine engine;
    platform::RecordingAnalytics* analytics = nullptr;
    platform::RecordingDevice* device = nullptr;
    platform::RecordingAudio* audio = nullptr;
    platform::adsdk::SimulatedAdNetwork* ads = nullptr;
};

}  // namespace frontendtest
