// Engine: owns the scenes, the clocks, input state, the sequence scheduler and the services, and runs frames.
//
// One frame, in order:
//   1. input systems (window backend, script driver), then pointer presses go to the topmost active button,
//      then a back-key press goes to the topmost back-closable panel or a scene handler (BackKey.h), then
//      navigation keys move the focus between the buttons on screen and Enter presses it (FocusNavigator.h);
//   2. physics systems (fixed 1/60 s steps of scaled time; trigger contacts call onTriggerEnter);
//   3. start() for components that need it, then update() on every active component, in scene order;
//   4. timed sequences waiting for the next frame, for elapsed time or for a condition resume;
//   5. lateUpdate() (camera follow), then the audio, HTTP, ad, analytics and preference services advance;
//   6. render systems (window only);
//   7. end of frame: endOfFrame() waiters resume, destroyed objects go, a background load advances, a pending
//      scene switch happens, per-frame input is cleared.
// Headless runs call frame() with a fixed frame time and simulate the real clock, so runs are deterministic.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/BackKey.h"
#include "platform/Controls.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Sequence.h"
#include "platform/Services.h"
#include "platform/Subtitles.h"
#include "platform/Time.h"
#include "platform/ui/FocusNavigator.h"

namespace platform {

class Engine {
public:
    struct Config {
        double fixedFrameTime = 1.0 / 60.0;  // headless frame time (runFrames / runFor)
        double sceneLoadSeconds = 0.25;      // how long a background load takes to reach 0.9 (real time)
        double maxFrameTime = 0.25;          // longer frames are clamped (a debugger stop, a slow disk)
    };

    Engine();
    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine: the one whose frame, scene load or shutdown is under way, else the most recently
    // constructed one that is still alive. Two engines in one process each run their own frames as the
    // running one, so what their parts look up through it (state<T>(), services, scenes) is their own.
    static Engine& current();
    static bool exists();

    // Per-engine state of a part that needs one per engine (the enabled physics world, the road graph, the
    // minimap's items, the script commands): one T, made on first use and destroyed with the engine.
    template <class T>
    T& state() {
        std::shared_ptr<void>& slot = parts[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Makes this engine the running one for a scope (a frame, a scene load; tests that
    // look into one of several engines).
    class Running {
    public:
        explicit Running(Engine& engine);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        Engine* outer;
    };

    Services& services() { return serviceSet; }
    TimeState& time() { return clock; }
    InputState& input() { return inputState; }
    BackKey& backKey() { return backKeyRule; }
    ui::FocusNavigator& focus() { return focusNavigator; }
    // The player's riding and pause bindings.
    Controls& controls() { return controlBindings; }
    Accessibility& accessibility() { return accessibilityOptions; }
    Subtitles& subtitles() { return subtitleLines; }
    const Config& config() const { return cfg; }

    // Build list: index -> builder. loadFirstScene() builds scene 0 (or `index`) and brings it live at once;
    // `ahead`, if given, builds into that first scene before its own content (objects a launch needs that
    // this scene does not hold, such as the long-lived services another first scene would have created).
    // `names` name the scenes by index (the game's own); a scene without one is "Scene<index>".
    void setBuildList(std::vector<SceneManager::Builder> builders, std::vector<std::string> names = {});
    int buildListSize() const { return static_cast<int>(buildList.size()); }
    void loadFirstScene(int index = 0, const SceneManager::Builder& ahead = {});
    Scene* activeScene() const { return active.get(); }
    Scene& persistentScene() { return *persistent; }

    // Runs one frame of `unscaledDelta` real seconds.
    void frame(double unscaledDelta);
    // Headless helpers: frames of the fixed frame time.
    void runFrames(int count);
    void runFor(double seconds);
    // Runs frames until `condition` holds or `maxSeconds` of unscaled time pass; true if it held.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);

    // Quit: the device asked for it (or requestQuit). shutdown() sends onApplicationQuit to every live
    // component.
    bool quitRequested() const;
    void requestQuit() { quitFlag = true; }
    // Also gives preference writes that failed a last try; savedAtQuit() says whether they landed.
    void shutdown();
    bool savedAtQuit() const { return progressSaved; }

    enum class Phase { Input, Physics, Render };
    // A system runs once per frame in its phase, in the order added. Returns an id for removeSystem.
    int addSystem(Phase phase, std::function<void()> run);
    void removeSystem(int id);
    // Called after every scene switch with the new active scene's index.
    int onSceneLoaded(std::function<void(int)> listener);
    // Told of every component added to an object (live or still being built) and of every object about to be
    // destroyed, in any scene: parts that keep their own index of objects (physics) update it from these
    // instead of walking the scenes every frame. Returns an id for stopObserving.
    struct ObjectObserver {
        std::function<void(Component&)> componentAdded;
        std::function<void(GameObject&)> destroying;
    };
    int observeObjects(ObjectObserver observer);
    void stopObserving(int id);
    void componentAdded(Component& component);

    // Objects.
    void destroy(GameObject* object);
    void destroyImmediate(GameObject* object);
    void dontDestroyOnLoad(GameObject* object);
    // Active objects with the tag, in scene order (active scene first, then kept objects).
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    // First active object with the name, or nullptr.
    GameObject* find(const std::string& name) const;
    // Both remember, per name and per tag, every object that carries it (active or not) until an object is
    // created, destroyed or kept or the scene changes, so asking every frame costs a short list, not a walk.
    // Set an object's name and tag when creating it: a tag given to an object that has been looked up before
    // is seen from the next creation or destruction on.
    // Every live object in scene order (active scene first, then kept objects), active or not.
    std::vector<GameObject*> allObjects() const;
    // Every component of type T on live objects, active or not, in the same order. Remembered like the
    // lookups by name and tag and also until a component is added, so that what asks every frame (the UI for
    // its canvases, several times a frame; the minimap for its items) reads a short list, not every object of
    // the city.
    template <class T>
    std::vector<T*> componentsOfType() const;
    // Each live object's first component of type T (the one getComponent<T>() finds), remembered the same
    // way.
    template <class T>
    std::vector<T*> firstComponentsOfType() const;

    // Scenes (SceneManager forwards here).
    void loadScene(int index);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int index);

    // Sequences (Component::startSequence forwards here).
    void startSequence(Component& owner, Sequence sequence);
    void beginWait(Sequence::promise_type& promise, Sequence::Wait wait);
    // A component became enabled before its first start(): it starts in the next start pass.
    void queueStart(Component& component);
    int runningSequences() const;

private:
    struct SequenceEntry {
        Sequence::Handle handle;
        std::weak_ptr<const bool> owner;
        bool done = false;
    };
    struct System {
        int id;
        Phase phase;
        std::function<void()> run;
    };

    void runSystems(Phase phase);
    // The back key of this frame: a full-screen ad takes it first, then the back-key rule (BackKey.h).
    void dispatchBackKey();
    void startPass();
    void updatePass(bool late);
    void resumeSequences(bool endOfFramePass);
    void resume(size_t index);
    void endOfFrame();
    void destroyNow(GameObject* object);
    // Takes the object's listed components out of `scene`'s update lists, or puts them into its own scene's.
    void unlist(GameObject& object, Scene& scene);
    void relist(GameObject& object);
    void switchTo(std::unique_ptr<Scene> scene);
    void moveKeptObjects();
    std::unique_ptr<Scene> build(int index, const SceneManager::Builder& ahead = {});
    void goLive(Scene& scene);
    template <class F>
    void forEachLiveObject(F&& f) const;
    struct Lookup {
        std::array<std::uint64_t, 3> version{};
        std::vector<Weak<GameObject>> objects;  // in scene order, active or not
    };
    std::array<std::uint64_t, 3> objectsVersion() const;
    struct TypeLookup {
        std::array<std::uint64_t, 3> version{};
        std::uint64_t componentSerial = 0;
        std::vector<void*> components;  // each already cast to the type asked for
        std::vector<void*> first;       // of those, each object's first
    };
    const TypeLookup& componentsOf(std::type_index type, void* (*cast)(Component&)) const;
    // The lookup for type T, and `found` (one of its lists) cast back to T.
    template <class T>
    const TypeLookup& componentsOf() const {
        return componentsOf(typeid(T), [](Component& c) -> void* { return dynamic_cast<T*>(&c); });
    }
    template <class T>
    static std::vector<T*> cast(const std::vector<void*>& found);
    const Lookup& lookup(std::unordered_map<std::string, Lookup>& cache, const std::string& key,
                         std::string GameObject::*field) const;

    Config cfg;
    std::unordered_map<std::type_index, std::shared_ptr<void>> parts;  // destroyed after the scenes
    Services serviceSet;
    TimeState clock;
    InputState inputState;
    BackKey backKeyRule;
    ui::FocusNavigator focusNavigator;
    Controls controlBindings;
    Accessibility accessibilityOptions;
    Subtitles subtitleLines;
    std::vector<SceneManager::Builder> buildList;
    std::vector<std::string> sceneNames;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<GameObject*> destroyQueue;
    std::vector<GameObject*> keepQueue;
    int pendingScene = -1;
    std::shared_ptr<AsyncOperation> pendingAsync;
    std::vector<SequenceEntry> sequences;
    std::vector<std::pair<Component*, std::weak_ptr<const bool>>> startQueue;
    long passSerial = 0;
    std::vector<System> systems;
    std::map<int, std::function<void(int)>> sceneListeners;
    std::vector<std::pair<int, ObjectObserver>> objectObservers;
    std::uint64_t structureSerial = 0;  // bumped by destruction, kept-object moves and scene switches
    mutable std::unordered_map<std::string, Lookup> byName, byTag;
    std::uint64_t componentSerial = 0;  // bumped by every component added
    mutable std::unordered_map<std::type_index, TypeLookup> byType;
    int nextId = 1;
    bool quitFlag = false;
    bool shutDown = false;
    bool progressSaved = true;
    Engine* previous = nullptr;
};

template <class T>
std::vector<T*> Engine::cast(const std::vector<void*>& found) {
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* c : found) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
std::vector<T*> Engine::componentsOfType() const {
    return cast<T>(componentsOf<T>().components);
}

template <class T>
std::vector<T*> Engine::firstComponentsOfType() const {
    return cast<T>(componentsOf<T>().first);
}

inline Engine& engine() {
    return Engine::current();
}

// The object operations as free functions, for game code.
inline void destroy(GameObject* object) {
    Engine::current().destroy(object);
}
inline void destroyImmediate(GameObject* object) {
    Engine::current().destroyImmediate(object);
}
inline void dontDestroyOnLoad(GameObject* object) {
    Engine::current().dontDestroyOnLoad(object);
}
inline std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) {
    return Engine::current().findGameObjectsWithTag(tag);
}
inline GameObject* find(const std::string& name) {
    return Engine::current().find(name);
}

}  // namespace platform
