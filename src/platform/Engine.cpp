/*
 * Advances one engine frame by frame and serves the static Time, Input and SceneManager calls
 * through runningEngine, which points at the engine at work. Within a frame, hooks mostly just
 * record what they want: destroy(), dontDestroyOnLoad(), loadScene() and loadSceneAsync() fill
 * queues or pending fields, and endOfFrame() carries them out after the update passes are over.
 * destroyImmediate() and loadFirstScene() act at once instead. Lookups by name, tag and type are
 * cached against serial numbers, so code that creates, moves or destroys objects has to change one
 * of those numbers. Sequences are reached by index, because resuming one may grow the vector that
 * holds them.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "platform/Log.h"
#include "platform/ui/UiEvents.h"

namespace platform {

namespace {
Engine* runningEngine = nullptr;
constexpr double kClockEpsilon =
    1e-9;  // float sums of frame times must not miss a due time by a rounding error
}  // namespace

Engine::Engine() : Engine(Config{}) {}

// The initializer list reads runningEngine into `previous` before the body overwrites it, so the
// destructor can hand it back. The persistent scene is marked live here because goLive() is only
// run on scenes that become active.
Engine::Engine(Config config)
    : cfg(config), persistent(std::make_unique<Scene>(-1, "DontDestroyOnLoad")), previous(runningEngine) {
    persistent->isLive = true;
    runningEngine = this;
}

Engine::~Engine() {
    // Silent teardown: no hooks run once the engine goes away; shutdown() is the orderly way out.
    for (auto& e : sequences)
        if (e.handle) e.handle.destroy();
    // Sequences go before the scenes, since the locals of a suspended one may still refer to
    // components. runningEngine is put back last, so destructors of scene objects can still reach
    // this engine through current().
    sequences.clear();
    active.reset();
    persistent.reset();
    if (pendingAsync) pendingAsync->staged.reset();
    runningEngine = previous;
}

Engine& Engine::current() {
    assert(runningEngine && "no engine is running: construct a platform::Engine first");
    return *runningEngine;
}

bool Engine::exists() {
    return runningEngine != nullptr;
}

// Scopes nest: each one remembers the engine it replaced, so a frame of a second engine run inside
// a frame of the first gives control back to the first.
Engine::Running::Running(Engine& engine) : outer(runningEngine) {
    runningEngine = &engine;
}

Engine::Running::~Running() {
    runningEngine = outer;
}

Services& services() {
    return Engine::current().services();
}

// --- scenes
// ---------------------------------------------------------------------------------------------------

void Engine::setBuildList(std::vector<SceneManager::Builder> builders, std::vector<std::string> names) {
    buildList = std::move(builders);
    sceneNames = std::move(names);
}

// Builds the scene off to the side without touching `active`, which lets a background load keep it
// staged until activation. No component is woken here; goLive() does that after the switch.
std::unique_ptr<Scene> Engine::build(int index, const SceneManager::Builder& ahead) {
    assert(index >= 0 && index < buildListSize() && "scene index outside the build list");
    auto scene = std::make_unique<Scene>(index, index < static_cast<int>(sceneNames.size())
                                                    ? sceneNames[index]
                                                    : "Scene" + std::to_string(index));
    if (ahead) ahead(*scene);
    buildList[index](*scene);
    return scene;
}

void Engine::goLive(Scene& scene) {
    scene.isLive = true;
    // Awake and enable everything active, object by object, before any start().
    for (size_t i = 0; i < scene.objectList.size(); ++i) {
        // The loop reads the list's size anew on each turn and keeps the object's own address, not
        // a reference to the list's slot, so an awake hook may append objects: they are visited
        // too.
        GameObject* o = scene.objectList[i].get();
        if (!o->destroyed() && o->activeInHierarchy()) o->activateComponents();
    }
}

void Engine::switchTo(std::unique_ptr<Scene> scene) {
    // Objects marked to be kept must leave the old scene before its roots are destroyed below, or
    // they would go with it.
    moveKeptObjects();
    if (active) {
        // Only roots are destroyed here; destroyNow() reaches the children itself.
        for (auto& o : active->objectList)
            if (!o->parent()) destroyNow(o.get());
        active.reset();
    }
    active = std::move(scene);
    // The new scene's order counter may happen to equal the old one's, so without this bump a
    // cached lookup could pass for current.
    ++structureSerial;
    goLive(*active);
    // Runs a second time for objects that asked to be kept while waking up, so they are already in
    // the persistent scene when the listeners are called.
    moveKeptObjects();
    int index = active->buildIndex;
    log::info("scene loaded: " + std::to_string(index) + " " + active->name);
    // Iterates over a copy, so a listener may register another one; the newcomer is first called
    // at the next switch.
    auto listeners = sceneListeners;
    for (auto& [id, fn] : listeners) fn(index);
}

void Engine::loadFirstScene(int index, const SceneManager::Builder& ahead) {
    Running running(*this);
    switchTo(build(index, ahead));
}

void Engine::loadScene(int index) {
    assert(index >= 0 && index < buildListSize() && "scene index outside the build list");
    // Only records the request, so of several calls in one frame the last index wins. A background
    // load under way is dropped, and its operation makes no more progress.
    pendingScene = index;
    if (pendingAsync) {
        pendingAsync->abandoned = true;
        pendingAsync.reset();
    }
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int index) {
    assert(index >= 0 && index < buildListSize() && "scene index outside the build list");
    // The replaced operation stays valid for whoever holds it, but endOfFrame() no longer advances
    // it. Its successor measures progress from the realtime clock as it stands now.
    if (pendingAsync) pendingAsync->abandoned = true;
    pendingAsync = std::make_shared<AsyncOperation>(index);
    pendingAsync->startedAt = clock.realtime;
    return pendingAsync;
}

void SceneManager::loadScene(int index) {
    Engine::current().loadScene(index);
}
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index) {
    return Engine::current().loadSceneAsync(index);
}
int SceneManager::activeSceneIndex() {
    Scene* s = Engine::current().activeScene();
    return s ? s->buildIndex : -1;
}
int SceneManager::sceneCount() {
    return Engine::current().buildListSize();
}

// --- objects
// --------------------------------------------------------------------------------------------------

template <class F>
void Engine::forEachLiveObject(F&& f) const {
    // Index loops over each list: objects created during the walk are appended and seen next time.
    for (Scene* s : {active.get(), persistent.get()}) {
        if (!s) continue;
        // Two bounds: n leaves out objects that f appends, and the current size guards against a
        // list that became shorter during the walk.
        size_t n = s->objectList.size();
        for (size_t i = 0; i < n && i < s->objectList.size(); ++i) {
            GameObject* o = s->objectList[i].get();
            if (!o->destroyed()) f(o);
        }
    }
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    forEachLiveObject([&](GameObject* o) { out.push_back(o); });
    return out;
}

// Creations show in the scenes' order counters. Destructions, moves to the persistent scene and
// scene switches show in structureSerial, so a cache is current only if all three numbers match.
std::array<std::uint64_t, 3> Engine::objectsVersion() const {
    return {structureSerial, active ? active->nextOrder : 0, persistent->nextOrder};
}

const Engine::Lookup& Engine::lookup(std::unordered_map<std::string, Lookup>& cache, const std::string& key,
                                     std::string GameObject::*field) const {
    // An empty result is cached as well, so asking each frame for a name nobody carries costs one
    // hash lookup. Changing a name or tag does not change the version, which is why callers
    // compare the field again.
    Lookup& l = cache[key];
    auto version = objectsVersion();
    if (l.version != version) {
        l.version = version;
        l.objects.clear();
        forEachLiveObject([&](GameObject* o) {
            if (o->*field == key) l.objects.emplace_back(o);
        });
    }
    return l;
}

// Also compares componentSerial, because a component added to an existing object leaves
// objectsVersion() unchanged. The stored void pointers come from `cast` to the requested type, so
// casting them back to that same type is valid.
const Engine::TypeLookup& Engine::componentsOf(std::type_index type, void* (*cast)(Component&)) const {
    TypeLookup& l = byType[type];
    auto version = objectsVersion();
    if (l.version != version || l.componentSerial != componentSerial) {
        l.version = version;
        l.componentSerial = componentSerial;
        l.components.clear();
        l.first.clear();
        forEachLiveObject([&](GameObject* o) {
            // Marks where this object's matches begin. If A has two matches, B none and C one,
            // `components` becomes a1, a2, c1 and `first` becomes a1, c1.
            size_t before = l.components.size();
            for (const auto& c : o->components())
                if (void* t = cast(*c)) l.components.push_back(t);
            if (l.components.size() > before) l.first.push_back(l.components[before]);
        });
    }
    return l;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    // The cached list includes inactive objects and may hold handles to objects destroyed since or
    // tagged differently, so each entry is checked again.
    for (const Weak<GameObject>& w : lookup(byTag, tag, &GameObject::tag).objects)
        if (GameObject* o = w.get(); o && o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

GameObject* Engine::find(const std::string& name) const {
    for (const Weak<GameObject>& w : lookup(byName, name, &GameObject::name).objects)
        if (GameObject* o = w.get(); o && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

void Engine::destroy(GameObject* object) {
    if (!object || object->destroyed() || object->destroyQueued) return;
    // The flag keeps an object from being queued twice. Until the end of the frame it stays live,
    // and its components still get their updates.
    object->destroyQueued = true;
    destroyQueue.push_back(object);
}

// The hooks have run by the time this returns, but the scene's list still owns the object: its
// entry is not removed here, so walks in progress skip it by its destroyed flag.
void Engine::destroyImmediate(GameObject* object) {
    if (object && !object->destroyed()) destroyNow(object);
}

void Engine::destroyNow(GameObject* object) {
    if (object->isDestroyed) return;
    ++structureSerial;
    // Objects of a scene that is not live yet get no onDisable or onDestroy.
    bool live = object->scene().live();
    for (size_t i = 0; i < objectObservers.size(); ++i)
        if (objectObservers[i].second.destroying) objectObservers[i].second.destroying(*object);
    // Children go first, so a parent's onDestroy still finds a consistent (emptied) subtree.
    auto kids = object->childObjects;
    // Walks a copy, because each child erases itself from childObjects at the end of its own
    // destroyNow().
    for (GameObject* c : kids) destroyNow(c);
    if (live) {
        for (size_t i = 0; i < object->componentList.size(); ++i) {
            Component& c = *object->componentList[i];
            if (c.enableInEffect) {
                // Cleared before the hook, so code called from onDisable already sees the
                // component as off.
                c.enableInEffect = false;
                c.onDisable();
            }
        }
        // A separate loop, so every component has been disabled before the first onDestroy runs.
        // Components that never awoke get no onDestroy.
        for (size_t i = 0; i < object->componentList.size(); ++i) {
            Component& c = *object->componentList[i];
            if (c.awoken) c.onDestroy();
        }
    }
    unlist(*object, object->scene());
    object->isDestroyed = true;
    object->refreshHierarchy();
    object->token.reset();  // Weak handles and the object's sequences see it gone from now on
    if (object->parentObject) {
        auto& sib = object->parentObject->childObjects;
        sib.erase(std::remove(sib.begin(), sib.end(), object), sib.end());
        object->parentObject = nullptr;
    }
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed()) return;
    // Keeping applies to a whole tree: the request climbs to the root, and keepOnLoad there stops
    // the same tree from being queued again through another child.
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    if (&root->scene() == persistent.get() || root->keepOnLoad) return;
    // The move waits for the end of the frame: the caller may be inside a walk over the scene's objects.
    root->keepOnLoad = true;
    keepQueue.push_back(root);
}

void Engine::moveKeptObjects() {
    if (!keepQueue.empty()) ++structureSerial;
    for (GameObject* root : keepQueue) {
        if (root->destroyed()) continue;
        Scene& from = root->scene();
        std::vector<GameObject*> subtree;
        std::function<void(GameObject*)> collect = [&](GameObject* o) {
            subtree.push_back(o);
            for (GameObject* c : o->children()) collect(c);
        };
        collect(root);
        // Walking the old scene's list rather than the subtree keeps the objects in their former
        // relative order.
        for (auto& owned : from.objectList)
            if (std::find(subtree.begin(), subtree.end(), owned.get()) != subtree.end()) {
                GameObject& o = *owned;
                // Has to happen while the old scene is still at hand. relist() looks up
                // object.scene(), so it comes after the append.
                unlist(o, from);
                persistent->append(std::move(owned));
                relist(o);
            }
        // Moving an object out leaves a null entry, and the other walks dereference entries
        // without checking, so the nulls are removed before anything else runs.
        std::erase_if(from.objectList, [](auto& o) { return !o; });
    }
    keepQueue.clear();
}

// --- sequences
// ------------------------------------------------------------------------------------------------

void detail::beginWait(Sequence::promise_type& promise, Sequence::Wait wait) {
    Engine::current().beginWait(promise, std::move(wait));
}

void Engine::beginWait(Sequence::promise_type& promise, Sequence::Wait wait) {
    // Both stamps are compared in resumeSequences(): the frame number keeps a wait from ending in
    // the frame it began, and the pass number does the same job for end-of-frame waits.
    wait.beganInFrame = clock.frameCount;
    wait.beganInPass = passSerial;
    if (wait.kind == Sequence::WaitKind::Scaled)
        wait.due = promise.carryScaled.value_or(clock.time) + wait.seconds;
    else if (wait.kind == Sequence::WaitKind::Real)
        wait.due = promise.carryReal.value_or(clock.realtime) + wait.seconds;
    // A carried due time serves one wait only. With 1/60 s frames, a 0.04 s wait begun at 0
    // resumes at 0.05, and the next one is due at 0.08, not 0.09, so repeated waits do not drift.
    // After any other kind of wait, counting starts from the clock again.
    promise.carryScaled.reset();
    promise.carryReal.reset();
    promise.wait = std::move(wait);
}

// Runs the sequence up to its first wait before returning. The entry takes over the coroutine
// handle and holds the owner's life token weakly, so a sequence never keeps its owner alive.
void Engine::startSequence(Component& owner, Sequence sequence) {
    if (owner.gameObject().destroyed()) return;
    Sequence::Handle h = sequence.release();
    if (!h) return;
    sequences.push_back({h, owner.lifeToken(), false});
    resume(sequences.size() - 1);
}

void Engine::resume(size_t index) {
    Sequence::Handle h = sequences[index].handle;
    h.resume();  // may append to `sequences`: no references held across this call
    if (h.done()) {
        h.destroy();
        // A finished entry is only marked, not erased, so the indices used by callers further up
        // the stack stay valid; endOfFrame() removes it.
        sequences[index].handle = {};
        sequences[index].done = true;
    }
}

void Engine::resumeSequences(bool endOfFramePass) {
    // Raised first, so an end-of-frame wait can tell its passes apart. One begun in the ordinary
    // pass 7 resumes in pass 8 of the same frame; one begun during pass 8 waits for pass 10.
    ++passSerial;
    // Sequences started during this pass lie beyond n; they have already run to their first wait.
    size_t n = sequences.size();
    for (size_t i = 0; i < n; ++i) {
        if (sequences[i].done) continue;
        // The owner is gone, so the coroutine is destroyed where it is suspended: its locals are
        // destructed, but none of its remaining code runs.
        if (sequences[i].owner.expired()) {
            sequences[i].handle.destroy();
            sequences[i].handle = {};
            sequences[i].done = true;
            continue;
        }
        // These references point into the coroutine's own frame, not into `sequences`, so they
        // survive a predicate that starts another sequence and makes the vector grow.
        auto& promise = sequences[i].handle.promise();
        const Sequence::Wait& w = promise.wait;
        bool ready = false;
        if (endOfFramePass) {
            ready = w.kind == Sequence::WaitKind::EndOfFrame && w.beganInPass < passSerial;
        } else if (w.beganInFrame < clock.frameCount) {
            switch (w.kind) {
                case Sequence::WaitKind::NextFrame:
                    ready = true;
                    break;
                case Sequence::WaitKind::Scaled:
                    ready = clock.time + kClockEpsilon >= w.due;
                    if (ready) promise.carryScaled = w.due;
                    break;
                case Sequence::WaitKind::Real:
                    ready = clock.realtime + kClockEpsilon >= w.due;
                    if (ready) promise.carryReal = w.due;
                    break;
                case Sequence::WaitKind::Until:
                    ready = w.predicate && w.predicate();
                    break;
                default:
                    break;
            }
        }
        if (ready) {
            // Cleared before resuming, because the sequence stores its next wait during the
            // resume; clearing afterwards would wipe that out.
            promise.wait = {};
            resume(i);
        }
    }
}

int Engine::runningSequences() const {
    return static_cast<int>(std::count_if(sequences.begin(), sequences.end(),
                                          [](auto& e) { return !e.done && !e.owner.expired(); }));
}

// --- systems
// --------------------------------------------------------------------------------------------------

int Engine::addSystem(Phase phase, std::function<void()> run) {
    // Systems, scene listeners and observers draw on one counter, so an id from one kind never
    // matches an entry of another.
    int id = nextId++;
    systems.push_back({id, phase, std::move(run)});
    return id;
}

void Engine::removeSystem(int id) {
    std::erase_if(systems, [&](const System& s) { return s.id == id; });
}

int Engine::onSceneLoaded(std::function<void(int)> listener) {
    int id = nextId++;
    sceneListeners[id] = std::move(listener);
    return id;
}

int Engine::observeObjects(ObjectObserver observer) {
    int id = nextId++;
    objectObservers.emplace_back(id, std::move(observer));
    return id;
}

void Engine::stopObserving(int id) {
    std::erase_if(objectObservers, [&](const auto& o) { return o.first == id; });
}

void Engine::componentAdded(Component& component) {
    // Bumped before the observers run, so a lookup one of them makes by type is not answered from
    // the old list.
    ++componentSerial;
    for (size_t i = 0; i < objectObservers.size(); ++i)
        if (objectObservers[i].second.componentAdded) objectObservers[i].second.componentAdded(component);
}

void Engine::runSystems(Phase phase) {
    // A system removed during the pass still runs in it, and one added waits for the next. The
    // function objects are copied too, so state a lambda captured by value and changes is lost
    // after the call; keep such state outside.
    auto copy = systems;  // a system may add or remove systems
    for (auto& s : copy)
        if (s.phase == phase) s.run();
}

// --- the frame
// ------------------------------------------------------------------------------------------------

void Engine::queueStart(Component& component) {
    startQueue.emplace_back(&component, component.lifeToken());
}

void Engine::startPass() {
    // Rounds: a start() may enable further components, which also start before this frame's updates.
    for (int round = 0; round < 8 && !startQueue.empty(); ++round) {
        // Taking the batch out first lets start() queue more components. After eight rounds the
        // remainder stays queued for the next frame, so components that keep enabling new ones
        // cannot hang this one.
        auto batch = std::move(startQueue);
        startQueue.clear();
        for (auto& [c, owner] : batch) {
            // Expired: the object went (its memory may be gone). Disabled again: onEnable will queue it anew.
            if (owner.expired() || c->started || !c->enableInEffect || !c->owner->activeInHierarchy())
                continue;
            // Set before the call, so a component that was queued twice still starts once.
            c->started = true;
            c->start();
        }
    }
}

void Engine::updatePass(bool late) {
    // Only components with the hook are listed; the rest of the scene costs nothing here.
    for (Scene* s : {active.get(), persistent.get()}) {
        if (!s) continue;
        (late ? s->lateUpdates : s->updates).walk([&](Component& c) {
            // A component enabled after this frame's start pass is not started yet, so its first
            // update comes in the next frame.
            GameObject& o = *c.owner;
            if (!c.started || !c.enableInEffect || o.destroyed() || !o.activeInHierarchy()) return;
            if (late)
                c.lateUpdate();
            else
                c.update();
        });
    }
}

// Leaves `listed` as it is, which is how relist() knows what to put back after a move between
// scenes.
void Engine::unlist(GameObject& object, Scene& scene) {
    for (auto& c : object.componentList) {
        if (!c->listed) continue;
        if (c->hasUpdate) scene.updates.remove(c.get());
        if (c->hasLateUpdate) scene.lateUpdates.remove(c.get());
    }
}

void Engine::relist(GameObject& object) {
    Scene& scene = object.scene();
    for (auto& c : object.componentList) {
        if (!c->listed) continue;
        if (c->hasUpdate) scene.updates.add(c.get());
        if (c->hasLateUpdate) scene.lateUpdates.add(c.get());
    }
}

void Engine::dispatchBackKey() {
    bool pressed = inputState.downThisFrame.count(Key::Escape) > 0;
    // A full-screen ad stands above every scene, as an ad's own activity would (the window hands it every
    // press too): it takes the key, and closes once it offers its close button.
    if (pressed) {
        AdDisplay ad = serviceSet.ads->display();
        if (ad.fullScreen != AdDisplay::FullScreen::None) {
            if (ad.closable) serviceSet.ads->pressClose();
            // The ad takes the press even when it cannot be closed yet, so the rule below is told
            // that nothing was pressed.
            pressed = false;
        }
    }
    backKeyRule.dispatch(pressed, clock.frameCount);
}

void Engine::frame(double unscaledDelta) {
    Running running(*this);
    if (!active && !buildList.empty()) loadFirstScene(0);
    // Only the game clocks are clamped. With the default limit, a 2 s stall advances unscaledTime
    // by 0.25 s and realtime by the full 2 s, so real-time waits and background loads count the
    // whole stall.
    double dt = std::clamp(unscaledDelta, 0.0, cfg.maxFrameTime);
    clock.frameCount++;
    clock.unscaledDeltaTime = dt;
    clock.deltaTime = dt * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += dt;
    clock.realtime += unscaledDelta;

    runSystems(Phase::Input);
    ui::dispatchPointerPresses(inputState);
    ui::updateHeldButtons(inputState);
    dispatchBackKey();
    focusNavigator.dispatch(inputState);
    runSystems(Phase::Physics);
    startPass();
    updatePass(false);
    resumeSequences(false);
    updatePass(true);
    serviceSet.audio->update();
    serviceSet.http->poll();
    serviceSet.ads->update();
    serviceSet.analytics->update();
    serviceSet.prefs->update();
    runSystems(Phase::Render);
    endOfFrame();
}

void Engine::endOfFrame() {
    resumeSequences(true);

    // Destroy what was queued; destroying may queue more (onDestroy calling destroy).
    while (!destroyQueue.empty()) {
        auto queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (GameObject* o : queue) destroyNow(o);
    }

    moveKeptObjects();

    if (pendingAsync && !pendingAsync->abandoned) {
        AsyncOperation& op = *pendingAsync;
        // The scene is built in one go at the first end of frame after the request; from then on
        // only its progress value advances.
        if (!op.staged) op.staged = build(op.sceneIndex);
        double elapsed = clock.realtime - op.startedAt;
        double f = cfg.sceneLoadSeconds > 0 ? elapsed / cfg.sceneLoadSeconds : 1.0;
        // With the default 0.25 s, 0.1 s elapsed gives 0.36. Progress stops at 0.9 until
        // allowSceneActivation is set, and jumps to 1 after the switch.
        op.progressValue = static_cast<float>(std::min(0.9, 0.9 * f));
        if (op.progressValue >= 0.9f && op.allowSceneActivation) {
            // The local copy keeps the operation alive while the pending fields are cleared. They
            // are cleared before the switch, so a load requested by the new scene's hooks is not
            // lost.
            auto keep = pendingAsync;
            pendingAsync.reset();
            pendingScene = -1;
            switchTo(std::move(op.staged));
            op.progressValue = 1;
            op.done = true;
        }
    }
    if (pendingScene >= 0) {
        int index = pendingScene;
        // Reset before the switch, so a loadScene() call made while the new scene wakes up stays
        // pending until the end of the next frame.
        pendingScene = -1;
        switchTo(build(index));
    }

    if (active) active->sweep();
    persistent->sweep();
    // No resume is on the stack here, so erasing entries cannot upset an index in use.
    std::erase_if(sequences, [](const SequenceEntry& e) { return e.done; });

    // Cleared at the end of the frame rather than the start, so presses delivered between frames
    // are seen by the next one. Held keys and the pointer position carry over.
    inputState.downThisFrame.clear();
    inputState.padDownThisFrame.clear();
    inputState.pointerPresses.clear();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count && !quitRequested(); ++i) frame(cfg.fixedFrameTime);
}

void Engine::runFor(double seconds) {
    // Rounds to whole frames: at 1/60 s, 0.5 s gives 30 frames, 0.01 s gives one and 0.008 s none.
    runFrames(static_cast<int>(std::llround(seconds / cfg.fixedFrameTime)));
}

bool Engine::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    // Measured in unscaled time, so a time scale of 0 cannot keep the loop going for ever. The
    // condition is tested before the first frame, so it may hold without any frame being run.
    double end = clock.unscaledTime + maxSeconds;
    while (!condition()) {
        if (clock.unscaledTime >= end - kClockEpsilon || quitRequested()) return false;
        frame(cfg.fixedFrameTime);
    }
    return true;
}

bool Engine::quitRequested() const {
    return quitFlag || serviceSet.device->quitRequested();
}

void Engine::shutdown() {
    if (shutDown) return;
    Running running(*this);
    // Set before the hooks, so a shutdown() call from inside onApplicationQuit returns at once.
    shutDown = true;
    forEachLiveObject([&](GameObject* o) {
        for (size_t i = 0; i < o->componentList.size(); ++i) {
            Component& c = *o->componentList[i];
            if (c.awoken && !o->destroyed()) c.onApplicationQuit();
        }
    });
    // Comes after the quit hooks, so preferences they change are part of this last write.
    progressSaved = serviceSet.prefs->writePending();
    serviceSet.analytics->shutdown();
}

// --- Time and Input facades
// -------------------------------------------------------------------------------------

float Time::deltaTime() {
    return static_cast<float>(Engine::current().time().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::current().time().unscaledDeltaTime);
}
float Time::timeScale() {
    return static_cast<float>(Engine::current().time().timeScale);
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so scaled time never runs backwards. This frame's deltaTime is
    // already computed; the new scale takes effect with the next frame.
    Engine::current().time().timeScale = std::max(0.f, scale);
}
double Time::time() {
    return Engine::current().time().time;
}
double Time::unscaledTime() {
    return Engine::current().time().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return Engine::current().time().realtime;
}
long Time::frameCount() {
    return Engine::current().time().frameCount;
}

bool Input::getKeyDown(Key key) {
    return Engine::current().input().downThisFrame.count(key) > 0;
}
bool Input::backUnhandled() {
    Engine& e = Engine::current();
    return e.backKey().unhandled(e.time().frameCount);
}
bool Input::getKey(Key key) {
    return Engine::current().input().held.count(key) > 0;
}
Vec2 Input::pointerPosition() {
    return Engine::current().input().pointer;
}
bool Input::pointerHeld() {
    return Engine::current().input().pointerHeld;
}
void Input::pressPad(PadControl control) {
    Engine::current().input().padDownThisFrame.insert(control);
}
void Input::pressKey(Key key) {
    // A tap for one frame: the key is not added to `held`, so getKey() does not report it.
    Engine::current().input().downThisFrame.insert(key);
}
void Input::setKey(Key key, bool held) {
    auto& in = Engine::current().input();
    if (held) {
        // Repeated calls while the key is held do not count as new presses. Releasing leaves
        // downThisFrame alone, so a key pressed and released between two frames is still seen as
        // pressed.
        if (!in.held.count(key)) in.downThisFrame.insert(key);
        in.held.insert(key);
    } else {
        in.held.erase(key);
    }
}
void Input::pressPointer(Vec2 p) {
    auto& in = Engine::current().input();
    // Presses are queued, so several between two frames all reach the dispatch in frame(), while
    // `pointer` keeps only the latest position. pointerHeld is not changed here.
    in.pointerPresses.push_back(p);
    in.pointer = p;
}
void Input::movePointer(Vec2 p, bool held) {
    auto& in = Engine::current().input();
    in.pointer = p;
    in.pointerHeld = held;
}
void Input::setHeldPointers(std::vector<Vec2> points) {
    Engine::current().input().heldPointers = std::move(points);
}
InputDevice Input::lastDevice() {
    return Engine::current().input().lastDevice;
}
void Input::setLastDevice(InputDevice device) {
    Engine::current().input().lastDevice = device;
}
bool Input::touchScreen() {
    return Engine::current().input().touchScreen;
}
void Input::setTouchScreen(bool present) {
    Engine::current().input().touchScreen = present;
}

}  // namespace platform
