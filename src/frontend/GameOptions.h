// GameOptions: the player's options beyond the menu's three settings toggles, kept in the preference store
// under "pillion." keys and applied to the engine: the riding controls and steering sensitivity, the text
// size, subtitles, reduced motion, high-contrast markers, the window mode and the street traffic. The game's
// own settings keys ("Music", "Sound", "Viber" ...) are never touched here.
#pragma once

#include <string>

#include "platform/Controls.h"

class GameOptions {
public:
    // Applies what is stored to the running engine (defaults for what is not). Called once at launch.
    static void load();
    // Stores the running engine's options (the options panel, after every change).
    static void save();

    // The stored key of one action's keyboard bindings ("pillion.controls.throttle.keys") or pad control.
    static std::string keysKey(platform::Action a);
    static std::string padKey(platform::Action a);

    // Whether this run has traffic and pedestrians in the streets. `load` takes the stored choice; a run may
    // choose otherwise for itself alone (headless runs have none unless asked), and the options panel makes
    // the player's choice, for this run and the next (`remember`; stored by `save`).
    static bool traffic();
    static void setTraffic(bool on, bool remember);

    static constexpr const char* kSteering = "pillion.steering";            // int: percent
    static constexpr const char* kTextScale = "pillion.textScale";          // int: percent
    static constexpr const char* kReducedMotion = "pillion.reducedMotion";  // "On" / "Off"
    static constexpr const char* kFullscreen = "pillion.fullscreen";
    static constexpr const char* kSubtitles = "pillion.subtitles";        // "On" / "Off"; on when not stored
    static constexpr const char* kSubtitleSize = "pillion.subtitleSize";  // int: percent
    static constexpr const char* kHighContrast = "pillion.highContrast";  // "On" / "Off"
    static constexpr const char* kTraffic = "pillion.traffic";            // "On" / "Off"; on when not stored
};
