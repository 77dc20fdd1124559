// The component lifecycle the game relies on: hook order across a scene load, late activation, start before
// update, deferred and immediate destruction, handles and kept objects.
#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace platform;

namespace {

// Pins down the order in which the engine calls component hooks and what lookups return as objects
// come and go. Test components append "id.hook" entries to this one journal, and drain() returns
// and empties it, so an expectation covers just what happened since the last drain. Scenes are
// builder functions given to setBuildList; loadFirstScene builds one and runs awake and onEnable,
// and runFrames then drives start, update, late update and end-of-frame work. The journal and
// Single::alive outlive a test, so SetUp resets both.
std::vector<std::string> journal;

// Has no update at all: the update passes never look at it.
struct Quiet : Component {};

// Logs its late update too.
struct LateRecorder : Component {
    std::string id;
    explicit LateRecorder(std::string id) : id(std::move(id)) {}
    void update() override { journal.push_back(id + ".update"); }
    void lateUpdate() override { journal.push_back(id + ".late"); }
};

// Logs every hook used here except lateUpdate. Derived types call the base hook first, so their
// own entry comes before the entries of whatever they cause.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string id) : id(std::move(id)) {}
    void awake() override { journal.push_back(id + ".awake"); }
    void onEnable() override { journal.push_back(id + ".onEnable"); }
    void start() override { journal.push_back(id + ".start"); }
    void update() override { journal.push_back(id + ".update"); }
    void onDisable() override { journal.push_back(id + ".onDisable"); }
    void onDestroy() override { journal.push_back(id + ".onDestroy"); }
};

// Activates another object from its first update.
struct Activator : Recorder {
    GameObject* target = nullptr;
    using Recorder::Recorder;
    void update() override {
        Recorder::update();
        // The check limits this to one activation for as long as the target stays on.
        if (target && !target->activeSelf()) {
            target->setActive(true);
            // Written once setActive has returned, so entries between this one and the owner's
            // update were made inside that call.
            journal.push_back(id + ".activated");
        }
    }
};

// A second instance of a single-instance kind destroys itself at once.
struct Single : Recorder {
    static int alive;
    using Recorder::Recorder;
    void awake() override {
        Recorder::awake();
        // The first instance raises alive to 1, and the next one finds it above zero. The return
        // keeps the destroyed instance out of the count and stops any more work on an object
        // already torn down. Nothing lowers the count again, so a test must start from zero.
        if (alive > 0) {
            destroyImmediate(&gameObject());
            return;
        }
        ++alive;
    }
};
int Single::alive = 0;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Single::alive = 0;
    }
    Engine engine;
};

std::vector<std::string> drain() {
    auto out = journal;
    journal.clear();
    return out;
}

}  // namespace

TEST_F(LifecycleTest, SceneLoadAwakesAndEnablesAllBeforeAnyStartThenLateActivationIsSynchronous) {
    GameObject* late = nullptr;
    engine.setBuildList({[&](Scene& s) {
        GameObject* a = s.createObject("A");
        auto* act = a->addComponent<Activator>("A");
        a->addComponent<Recorder>("A2");
        late = s.createObject("B");
        late->addComponent<Recorder>("B");
        // B is switched off while the builder is still running. Hooks wait until the scene is
        // built, so B leaves no entry at load, not even a disable.
        late->setActive(false);
        s.createObject("C")->addComponent<Recorder>("C");
        act->target = late;
    }});
    engine.loadFirstScene(0);
    // Awake and onEnable run as a pair for each component in creation order, not as two passes
    // over the scene. No start appears, because that belongs to the first frame.
    EXPECT_EQ(drain(), (std::vector<std::string>{"A.awake", "A.onEnable", "A2.awake", "A2.onEnable",
                                                 "C.awake", "C.onEnable"}));

    engine.runFrames(1);
    // B is activated inside A's update: awake and onEnable run inside setActive, start waits for the next
    // frame.
    EXPECT_EQ(drain(), (std::vector<std::string>{"A.start", "A2.start", "C.start", "A.update", "B.awake",
                                                 "B.onEnable", "A.activated", "A2.update", "C.update"}));
    // B stands before C in the scene but had no update in the frame that activated it, since a
    // component must have started first. This frame starts it and then updates it in its scene
    // place, between A and C.
    engine.runFrames(1);
    EXPECT_EQ(drain(),
              (std::vector<std::string>{"B.start", "A.update", "A2.update", "B.update", "C.update"}));

    // No frame runs between the two calls, so both hooks must come from inside setActive.
    late->setActive(false);
    late->setActive(true);
    // awake is first-activation only; start is once per component.
    EXPECT_EQ(drain(), (std::vector<std::string>{"B.onDisable", "B.onEnable"}));
}

TEST_F(LifecycleTest, ParentActivationReachesChildrenWithTheirOwnFlagOn) {
    GameObject *parent = nullptr, *on = nullptr, *off = nullptr;
    engine.setBuildList({[&](Scene& s) {
        parent = s.createObject("P");
        // The parent goes off before it has children, so On has its own flag set yet is inactive
        // in the hierarchy. That is enough to hold back its awake.
        parent->setActive(false);
        on = s.createObject("On", parent);
        on->addComponent<Recorder>("On");
        off = s.createObject("Off", parent);
        off->addComponent<Recorder>("Off");
        off->setActive(false);
    }});
    engine.loadFirstScene(0);
    EXPECT_TRUE(drain().empty());
    // Off keeps its own flag cleared, so it is not woken along with its sibling.
    parent->setActive(true);
    EXPECT_EQ(drain(), (std::vector<std::string>{"On.awake", "On.onEnable"}));
    EXPECT_TRUE(on->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());
    parent->setActive(false);
    EXPECT_EQ(drain(), (std::vector<std::string>{"On.onDisable"}));
    // Switching the parent off silences the child but leaves the child's own flag alone, which is
    // what lets it return with the parent.
    EXPECT_TRUE(on->activeSelf());
}

TEST_F(LifecycleTest, NewcomerDestroyedInItsOwnAwakeGetsNothingMore) {
    Weak<GameObject> second;
    engine.setBuildList({[&](Scene& s) {
        s.createObject("First")->addComponent<Single>("First");
        GameObject* o = s.createObject("Second");
        o->addComponent<Single>("Second");
        // The life token is taken while the object still exists, so the handle can later report it
        // gone without reading the destroyed object.
        second = Weak<GameObject>(o, o->lifeToken());
    }});
    engine.loadFirstScene(0);
    engine.runFrames(2);
    // Second never reached onEnable, so its teardown is onDestroy alone, with no onDisable, and it
    // gets neither start nor update in the frames that follow.
    EXPECT_EQ(drain(),
              (std::vector<std::string>{"First.awake", "First.onEnable", "Second.awake", "Second.onDestroy",
                                        "First.start", "First.update", "First.update"}));
    EXPECT_FALSE(second);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndEmptiesHandles) {
    GameObject* victim = nullptr;
    Weak<Recorder> handle;
    struct Killer : Component {
        GameObject* victim = nullptr;
        void update() override {
            if (victim) {
                // The object lives until the frame ends, so reading it on the next line is still
                // valid. The pointer is then cleared because it would dangle from the next frame
                // on.
                destroy(victim);
                journal.push_back(std::string("destroy called, destroyed=") +
                                  (victim->destroyed() ? "1" : "0"));
                victim = nullptr;
            }
        }
    };
    engine.setBuildList({[&](Scene& s) {
        auto* k = s.createObject("Killer")->addComponent<Killer>();
        victim = s.createObject("Victim");
        handle = victim->addComponent<Recorder>("V");
        s.createObject("Child", victim)->addComponent<Recorder>("Child");
        k->victim = victim;
    }});
    engine.loadFirstScene(0);
    drain();
    engine.runFrames(1);
    // The victim still updates in the frame destroy was called; children go before their parent.
    EXPECT_EQ(drain(), (std::vector<std::string>{"V.start", "Child.start", "destroy called, destroyed=0",
                                                 "V.update", "Child.update", "Child.onDisable",
                                                 "Child.onDestroy", "V.onDisable", "V.onDestroy"}));
    // The handle points at a component, not at the object itself, and still empties when the
    // owning object goes. The raw victim pointer is dangling by now and must not be used.
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.find("Victim"), nullptr);
    EXPECT_EQ(engine.find("Child"), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* host = nullptr;
    engine.setBuildList({[&](Scene& s) { host = s.createObject("Host"); }});
    engine.loadFirstScene(0);
    engine.runFrames(1);
    // The host is already active and its scene is running, so awake and onEnable happen inside
    // addComponent, with no frame needed.
    host->addComponent<Recorder>("R");
    EXPECT_EQ(drain(), (std::vector<std::string>{"R.awake", "R.onEnable"}));
    engine.runFrames(1);
    EXPECT_EQ(drain(), (std::vector<std::string>{"R.start", "R.update"}));
}

TEST_F(LifecycleTest, AComponentDisabledOrHiddenBeforeItsStartPassStartsOnlyOnceItIsBack) {
    GameObject* host = nullptr;
    GameObject* other = nullptr;
    engine.setBuildList({[&](Scene& s) {
        host = s.createObject("Host");
        other = s.createObject("Other");
    }});
    engine.loadFirstScene(0);
    engine.runFrames(1);
    // Both are queued to start, then switched off before the frame's start pass.
    auto* r = host->addComponent<Recorder>("R");
    other->addComponent<Recorder>("S");
    // R is held back by its own enabled flag and S by its object's active flag, the two separate
    // ways to miss the start pass.
    r->setEnabled(false);
    other->setActive(false);
    drain();
    // A component that is off gets neither start nor update, and waiting a second frame changes
    // nothing.
    engine.runFrames(2);
    EXPECT_EQ(drain(), std::vector<std::string>{});
    r->setEnabled(true);
    other->setActive(true);
    // Awake is not repeated on the way back, and the start that was missed is still owed. The next
    // frame pays it before the first update.
    EXPECT_EQ(drain(), (std::vector<std::string>{"R.onEnable", "S.onEnable"}));
    engine.runFrames(1);
    EXPECT_EQ(drain(), (std::vector<std::string>{"R.start", "S.start", "R.update", "S.update"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveALoadAndTheRestIsTornDown) {
    struct Keeper : Recorder {
        using Recorder::Recorder;
        void awake() override {
            Recorder::awake();
            // Called from awake, so the object is already marked as kept before any later load can
            // tear its scene down.
            dontDestroyOnLoad(&gameObject());
        }
    };
    auto builder = [](Scene& s) {
        // The build index goes into the name so that entries from scene 0 and scene 1 can be told
        // apart.
        s.createObject("Music")->addComponent<Keeper>("Music" + std::to_string(s.buildIndex));
        s.createObject("Panel")->addComponent<Recorder>("Panel" + std::to_string(s.buildIndex));
    };
    engine.setBuildList({builder, builder});
    engine.loadFirstScene(0);
    engine.runFrames(1);
    drain();
    SceneManager::loadScene(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);  // the switch waits for the end of the frame
    engine.runFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    auto j = drain();
    EXPECT_NE(std::find(j.begin(), j.end(), "Panel0.onDestroy"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "Music0.onDestroy"), j.end());
    // Objects have the tag Untagged until given another, so this lookup counts the active objects
    // of the new scene and the kept one together.
    EXPECT_EQ(engine.findGameObjectsWithTag("Untagged").size(), 3u);  // Music0 kept, Music1 and Panel1 new
}

TEST_F(LifecycleTest, FindByTagReturnsActiveObjectsInSceneOrder) {
    engine.setBuildList({[](Scene& s) {
        for (const char* n : {"T1", "T2", "T3", "T4"}) s.createObject(n)->tag = "Destination";
        s.find("T2")->setActive(false);
        s.createObject("Other");
    }});
    engine.loadFirstScene(0);
    std::vector<std::string> names;
    // T2 is hidden and drops out, while the others keep their creation order around the gap.
    for (auto* o : findGameObjectsWithTag("Destination")) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"T1", "T3", "T4"}));
    EXPECT_EQ(find("T2"), nullptr);  // find sees active objects only
    // The scene's own find also returns inactive objects, so it can reach what the global find
    // cannot.
    EXPECT_NE(engine.activeScene()->find("T2"), nullptr);
}

TEST_F(LifecycleTest, UpdatesFollowSceneOrderThroughTogglesRunTimeAdditionsAndKeptObjects) {
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    engine.setBuildList({[&](Scene& s) {
                             a = s.createObject("A");
                             a->addComponent<Quiet>();
                             a->addComponent<LateRecorder>("A");
                             b = s.createObject("B");
                             b->addComponent<Recorder>("B");
                             c = s.createObject("C");
                             c->addComponent<Recorder>("C");
                             c->setActive(false);
                         },
                         [](Scene& s) { s.createObject("D")->addComponent<Recorder>("D"); }});
    engine.loadFirstScene(0);
    engine.runFrames(1);
    drain();

    // C comes in after B; B is switched off and on again; A gets a second updater at run time.
    c->setActive(true);
    b->getComponent<Recorder>()->setEnabled(false);
    b->getComponent<Recorder>()->setEnabled(true);
    a->addComponent<Recorder>("A2");
    engine.runFrames(1);
    // The two passes use different orders. Starts follow the order in which components became due,
    // so C comes before A2, while updates follow the scene, so A2 runs beside A and ahead of B. B
    // had already started and does not start again. Late updates come after all the updates.
    EXPECT_EQ(drain(), (std::vector<std::string>{"C.awake", "C.onEnable", "B.onDisable", "B.onEnable",
                                                 "A2.awake", "A2.onEnable", "C.start", "A2.start", "A.update",
                                                 "A2.update", "B.update", "C.update", "A.late"}));

    // A kept object updates after the new scene's objects; a destroyed one stops at once.
    dontDestroyOnLoad(a);
    engine.runFrames(1);
    drain();
    SceneManager::loadScene(1);
    // The first frame still updates the old scene and makes the switch at its end; the second is
    // the new scene's first. The last four update entries therefore belong to the second frame.
    engine.runFrames(2);
    auto j = drain();
    std::vector<std::string> updates;
    for (auto& e : j)
        if (e.ends_with(".update") || e.ends_with(".late")) updates.push_back(e);
    EXPECT_EQ(std::vector<std::string>(updates.end() - 4, updates.end()),
              (std::vector<std::string>{"D.update", "A.update", "A2.update", "A.late"}));
    destroyImmediate(a);
    engine.runFrames(1);
    // A also carries a LateRecorder, but that type does not log its teardown, so only A2's entries
    // show.
    EXPECT_EQ(drain(), (std::vector<std::string>{"A2.onDisable", "A2.onDestroy", "D.update"}));
}

TEST_F(LifecycleTest, LookUpsByNameAndTagFollowCreationDestructionAndActivation) {
    engine.setBuildList({[](Scene& s) { s.createObject("T1")->tag = "Destination"; }});
    engine.loadFirstScene(0);
    GameObject* t1 = find("T1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(findGameObjectsWithTag("Destination").size(), 1u);

    // Created outside any builder. No frame runs from here to the end of the test, so each lookup
    // must reflect the change just made rather than wait for the next frame.
    GameObject* t2 = engine.activeScene()->createObject("T2");
    t2->tag = "Destination";
    EXPECT_EQ(findGameObjectsWithTag("Destination"), (std::vector<GameObject*>{t1, t2}));
    t1->setActive(false);
    EXPECT_EQ(find("T1"), nullptr);
    EXPECT_EQ(findGameObjectsWithTag("Destination"), (std::vector<GameObject*>{t2}));
    t1->setActive(true);
    t2->tag = "Untagged";  // a tag taken away is seen at once
    EXPECT_EQ(findGameObjectsWithTag("Destination"), (std::vector<GameObject*>{t1}));
    destroyImmediate(t1);
    EXPECT_EQ(find("T1"), nullptr);
    EXPECT_TRUE(findGameObjectsWithTag("Destination").empty());
    GameObject* again = engine.activeScene()->createObject("T1");  // may reuse the freed address
    // If the address is reused, the new object's pointer equals the dead one's, so equal pointers
    // do not prove the same object. Anything remembered about t1 must be dropped when it is
    // destroyed.
    EXPECT_EQ(find("T1"), again);
}

TEST_F(LifecycleTest, ComponentsByTypeFollowAdditionsDestructionKeptObjectsAndSceneSwitches) {
    engine.setBuildList({[](Scene& s) { s.createObject("A")->addComponent<Quiet>(); },
                         [](Scene& s) { s.createObject("B")->addComponent<Quiet>(); }});
    engine.loadFirstScene(0);
    auto names = [&] {
        std::vector<std::string> out;
        // Yields one name per component, not per object, so an object with two is listed twice.
        for (Quiet* q : engine.componentsOfType<Quiet>()) out.push_back(q->gameObject().name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    GameObject* a = find("A");
    GameObject* c = engine.activeScene()->createObject("C");
    EXPECT_EQ(names(), (std::vector<std::string>{"A"})) << "an object without one";
    c->addComponent<Quiet>();
    a->addComponent<Quiet>();
    // A's second component was added after C's, yet it is listed next to A's first. The order is
    // that of objects in the scene, not of additions.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "A", "C"}))
        << "added to a listed object and to a new one";
    dontDestroyOnLoad(c);
    // From here the local pointer a is dangling, while c stays valid across the load because it
    // was marked as kept.
    destroyImmediate(a);
    EXPECT_EQ(names(), (std::vector<std::string>{"C"}));
    engine.loadScene(1);
    engine.runFrames(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"})) << "the new scene's first, then the kept one";
}
