/*
 * Copies the player's options between the preference store and the running engine. load fills the
 * controls, accessibility settings and traffic choice from the store, and save writes the same
 * values back under the same keys. Scales are floats in the engine and whole percents in the
 * store, so both directions convert.
 */
#include "frontend/GameOptions.h"

#include <algorithm>
#include <cmath>

#include "frontend/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"

namespace {

platform::PreferenceStore& prefs() {
    return *platform::services().prefs;
}

float storedPercent(const char* key, float lo, float hi) {
    // A missing key counts as 100 percent. A stored 125 becomes 1.25, then is held within lo and
    // hi, so an edited store cannot push a scale out of range.
    int v = prefs().hasKey(key) ? prefs().getInt(key) : 100;
    return std::clamp(float(v) / 100.f, lo, hi);
}

// Street traffic in this run, and the player's stored choice; one per engine.
struct TrafficChoice {
    // on is what this run uses and chosen is what save writes. setTraffic(false, false) therefore
    // empties the streets for one run without changing the stored choice.
    bool on = false;
    bool chosen = true;
};

}  // namespace

bool GameOptions::traffic() {
    return platform::engine().state<TrafficChoice>().on;
}

void GameOptions::setTraffic(bool on, bool remember) {
    TrafficChoice& t = platform::engine().state<TrafficChoice>();
    t.on = on;
    if (remember) t.chosen = on;
}

std::string GameOptions::keysKey(platform::Action a) {
    return "pillion.controls." + std::string(platform::Controls::actionName(a)) + ".keys";
}

std::string GameOptions::padKey(platform::Action a) {
    return "pillion.controls." + std::string(platform::Controls::actionName(a)) + ".pad";
}

void GameOptions::load() {
    using platform::Controls;
    platform::Engine& e = platform::engine();
    Controls& c = e.controls();
    // Comes first so that an action without a stored binding gets its default, not whatever was
    // bound before this call.
    c.resetToDefaults();
    for (int i = 0; i < Controls::kActions; ++i) {
        auto a = platform::Action(i);
        // A stored value this version cannot read keeps the default binding (a key renamed, a hand edit).
        if (std::string keys = prefs().getString(keysKey(a)); !keys.empty()) c.setKeysText(a, keys);
        if (std::string pad = prefs().getString(padKey(a)); !pad.empty()) c.setPadText(a, pad);
    }
    c.steeringSensitivity = storedPercent(kSteering, Controls::kMinSensitivity, Controls::kMaxSensitivity);
    platform::Accessibility& acc = e.accessibility();
    acc.textScale = storedPercent(kTextScale, platform::Accessibility::kMinTextScale,
                                  platform::Accessibility::kMaxTextScale);
    acc.reducedMotion = prefkeys::isOn(prefs().getString(kReducedMotion));
    acc.fullscreen = prefkeys::isOn(prefs().getString(kFullscreen));
    // Subtitles and traffic are compared with kOff, so any other stored text turns them on; the
    // other switches need a text that isOn accepts.
    acc.subtitles = prefs().getString(kSubtitles) != prefkeys::kOff;
    acc.highContrast = prefkeys::isOn(prefs().getString(kHighContrast));
    acc.subtitleScale = storedPercent(kSubtitleSize, platform::Accessibility::kMinTextScale,
                                      platform::Accessibility::kMaxTextScale);
    // Sets both values, so an override meant for this run alone has to be applied after load, or
    // it is lost.
    setTraffic(prefs().getString(kTraffic) != prefkeys::kOff, true);
}

void GameOptions::save() {
    using platform::Controls;
    platform::Engine& e = platform::engine();
    const Controls& c = e.controls();
    for (int i = 0; i < Controls::kActions; ++i) {
        auto a = platform::Action(i);
        prefs().setString(keysKey(a), c.keysText(a));
        prefs().setString(padKey(a), std::string(c.padText(a)));
    }
    // Rounds rather than truncates: a float product that lands just under 115 is still stored as
    // 115, so repeated loads and saves do not creep downwards.
    prefs().setInt(kSteering, int(std::lround(c.steeringSensitivity * 100)));
    const platform::Accessibility& acc = e.accessibility();
    prefs().setInt(kTextScale, int(std::lround(acc.textScale * 100)));
    using prefkeys::kOff;
    using prefkeys::kOn;
    prefs().setString(kReducedMotion, acc.reducedMotion ? kOn : kOff);
    prefs().setString(kFullscreen, acc.fullscreen ? kOn : kOff);
    prefs().setString(kSubtitles, acc.subtitles ? kOn : kOff);
    prefs().setInt(kSubtitleSize, int(std::lround(acc.subtitleScale * 100)));
    prefs().setString(kHighContrast, acc.highContrast ? kOn : kOff);
    // Writes chosen, not on, to keep an override for this run out of the store.
    prefs().setString(kTraffic, e.state<TrafficChoice>().chosen ? kOn : kOff);
    prefs().save();
}
