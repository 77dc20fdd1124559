// BGMLoop: the menu music object that survives scene changes, so the music runs on without a break from the
// main menu into the level selection and back. A second music object arriving with a later menu load removes
// itself before any of its sounds start. The gameplay scene controller destroys BGM when a mission starts.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Weak.h"

namespace platform {
class AudioSource;
}

class BGMLoop : public platform::Component {
public:
    // The surviving music object; reads empty once it is destroyed.
    static platform::Weak<platform::GameObject> BGM;
    static void resetProcessState();

    // The tag every music object carries; the count of tagged objects tells a newcomer from the survivor.
    static constexpr const char* kTag = "BGMMLoop";

    // The music source of the surviving object, or nullptr when no music object survives.
    static platform::AudioSource* survivingMusic();

    void awake() override;
    void start() override;
};
