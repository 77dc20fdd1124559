/*
 * Keeps one tagged music object across scene loads: awake removes a newcomer or makes the object
 * persistent, and start publishes it in BGM for survivingMusic.
 */
#include "frontend/BGMLoop.h"

#include "platform/AudioSource.h"
#include "platform/Engine.h"

platform::Weak<platform::GameObject> BGMLoop::BGM;

void BGMLoop::resetProcessState() {
    BGM.reset();
}

platform::AudioSource* BGMLoop::survivingMusic() {
    if (platform::GameObject* o = BGM.get()) return o->getComponent<platform::AudioSource>();
    // Covers the time before start has set BGM.
    for (platform::GameObject* o : platform::findGameObjectsWithTag(kTag))
        if (auto* src = o->getComponent<platform::AudioSource>()) return src;
    return nullptr;
}

void BGMLoop::awake() {
    // The search counts this object too, so 1 means it is alone.
    if (platform::findGameObjectsWithTag(kTag).size() > 1) {
        // Removed at once, so the newcomer's own music source never gets to start.
        platform::destroyImmediate(&gameObject());
        return;
    }
    platform::dontDestroyOnLoad(&gameObject());
}

void BGMLoop::start() {
    BGM = platform::Weak<platform::GameObject>(&gameObject());
}
