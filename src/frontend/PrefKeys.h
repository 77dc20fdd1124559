// The preference keys the game persists (the stored names, which saved games rely on), and the one rule for
// string settings.
#pragma once

#include <string>

namespace prefkeys {

inline constexpr const char* kOpenLevels = "OpenLevels";  // int: highest level number that may start (0 = 1)
inline constexpr const char* kSound = "Sound";            // string setting: sound effects
inline constexpr const char* kMusic = "Music";            // string setting: background music
inline constexpr const char* kViber = "Viber";            // string setting: vibration
inline constexpr const char* kIsRated = "IsRated";  // int: non-zero once the player pressed a rate button
inline constexpr const char* kPrivPolicy = "PrivPolicy";  // int: 2 once the privacy policy is accepted
inline constexpr const char* kConsentSet = "ConsentSet";  // int: 1 means advertising consent

inline constexpr const char* kOn = "On";
inline constexpr const char* kOff = "Off";

// A string setting is on exactly when it equals "On" (case-sensitive); "" means not set yet.
inline bool isOn(const std::string& value) {
    return value == kOn;
}

}  // namespace prefkeys
