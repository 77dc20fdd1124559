// A headless gameplay scene (scene 2) for the mission tests: the real scene content with the selected
// mission, recording analytics, audio and device, the in-memory store unless a test plugs in another. Every
// process-wide value the missions touch is reset on construction, so each test starts like a fresh launch.
// Task targets are reached the way the physics world reports them: onTriggerEnter with the motorbike's
// collider.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlugIn.h"
#include "ads/MobAdsNetwork.h"
#include "frontend/BGMLoop.h"
#include "frontend/LevelSelection.h"
#include "mission/CutCamera.h"
#include "mission/MissionScript.h"
#include "mission/Timer.h"
#include "mission/levelManager.h"
#include "mission/tasksCompleted.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/ui/Image.h"
#include "scenes/Scenes.h"

namespace missiontest {

using scenes::resetProcessState;

class Gameplay {
public:
    // Starts the gameplay scene with `level` selected and lets its first frame run (briefing open).
    explicit Gameplay(int level, bool resetState = true, platform::Engine::Config config = {})
        : engine(config) {
        // The ad manager and the menu music belong to the engine that is gone; the other values carry over.
        if (resetState) resetProcessState();
        MobAdsNetwork::resetProcessState();
        BGMLoop::resetProcessState();
        platform::log::setConsole(false);
        auto& s = engine.services();
        analytics = testsupport::plugIn<platform::RecordingAnalytics>(s.analytics);
        audio = dynamic_cast<platform::RecordingAudio*>(s.audio.get());
        device = dynamic_cast<platform::RecordingDevice*>(s.device.get());
        LevelSelection::SelectedLevel = level;
        // The ad manager normally arrives with the main menu and stays; here it comes with the gameplay
        // scene.
        engine.setBuildList({[](platform::Scene&) {}, [](platform::Scene&) {},
                             [](platform::Scene& scene) {
                                 scenes::buildGameplay(scene);
                                 auto* ads =
                                     scene.createObject("TestAdManager")->addComponent<MobAdsNetwork>();
                                 ads->InterstitialIds = {MobAdsNetwork::kTestInterstitialId};
                                 ads->PackageName = "com.pillion.game";
                             }});
    }

    void start() {
        engine.loadFirstScene(scenes::kGameplay);
        engine.runFrames(1);
    }

    // What the briefing's OK does: time runs again and the panel goes.
    void dismissBriefing() {
        platform::Time::setTimeScale(1);
        object("DestPanel")->setActive(false);
    }

    platform::GameObject* object(const std::string& name) const {
        platform::GameObject* found = nullptr;
        for (auto* o : engine.allObjects())
            if (o->name == name && (!found || o->activeInHierarchy())) found = o;
        return found;
    }
    bool active(const std::string& name) const {
        platform::GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }

    platform::GameObject* bike() const { return object("MotorBike"); }
    platform::MotorbikeController& controller() const { return *platform::MotorbikeController::current(); }
    MissionScript& script(int level) const {
        return *object("Level" + std::to_string(level) + "Root")->getComponent<MissionScript>();
    }
    template <class T>
    T& scriptAs(int level) const {
        return *object("Level" + std::to_string(level) + "Root")->getComponent<T>();
    }
    CutCamera& cutCamera() const { return *object("CutSceneCamera")->getComponent<CutCamera>(); }
    platform::ui::Image& overlay() const { return *object("FadeImage")->getComponent<platform::ui::Image>(); }

    // The active task target of the selected mission, or nullptr.
    platform::GameObject* activeTarget(int level) const {
        for (platform::GameObject* t : script(level).Tasks)
            if (t->activeInHierarchy()) return t;
        return nullptr;
    }
    // The motorbike enters `target`.
    void enter(platform::GameObject* target) {
        platform::Collider* c = bike()->getComponent<platform::Collider>();
        for (auto& comp : target->components()) comp->onTriggerEnter(*c);
    }
    // Enters the active target of `level`; fails the test when there is none.
    void reachActive(int level) {
        platform::GameObject* t = activeTarget(level);
        ASSERT_NE(t, nullptr) << "mission " << level << " has no active target";
        enter(t);
    }
    void runSeconds(double s) { engine.runFor(s); }

    int voices(const std::string& objectName) const {
        int n = 0;
        for (auto& p : audio->played) n += p.object == objectName && p.clip.rfind("voice_", 0) == 0;
        return n;
    }
    int voicesPlayed() const {
        int n = 0;
        for (auto& p : audio->played) n += p.clip.rfind("voice_", 0) == 0;
        return n;
    }

    platform::Engine engine;
    platform::RecordingAnalytics* analytics = nullptr;
    platform::RecordingAudio* audio = nullptr;
    platform::RecordingDevice* device = nullptr;
};

// Seconds one passenger cut-scene takes (1 s in, 3 s watching, 1 s out) plus a few frames.
inline constexpr double kCutScene = 5.2;

}  // namespace missiontest
