/*
 * Edits the engine's live options and redraws the panel from them. A change is made directly in
 * the engine's controls or accessibility state, or in GameOptions for the traffic, and then passes
 * through changed, which stores the options and refreshes the texts. Rebinding spans several
 * frames: Bind records the action and slot and suspends focus navigation, update waits for a fresh
 * press, and endCapture gives the focus back. The three menu settings differ, as they go through
 * the toggleSetting callback and are read back from the preference store.
 */
#include "frontend/OptionsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/GameOptions.h"
#include "frontend/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/KeyNames.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

using platform::Action;
using platform::Controls;
using platform::PadControl;

constexpr float kStep = 0.1f;

std::string percent(float v) {
    // Rounding matters because a scale such as 0.7 can land just below 70 once multiplied, and a
    // plain cast would cut it to 69.
    return std::to_string(int(std::lround(v * 100))) + " %";
}

void caption(platform::ui::Button* b, const std::string& text) {
    if (!b) return;
    if (auto* l = b->gameObject().getComponentInChildren<platform::ui::Label>(true)) l->text = text;
}

std::string upper(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // plain char can hold.
    for (char& c : out) c = c == '-' ? ' ' : char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The analog controls pushed past half way now, so a capture can wait for a new push.
std::set<PadControl> analogPushed(const platform::GamepadInput& pad) {
    std::set<PadControl> out;
    // A disconnected pad counts as nothing pushed, whatever values its axes still hold.
    if (!pad.connected) return out;
    if (pad.leftTrigger > 0.5f) out.insert(PadControl::LeftTrigger);
    if (pad.rightTrigger > 0.5f) out.insert(PadControl::RightTrigger);
    if (pad.leftStickX < -0.5f) out.insert(PadControl::StickLeft);
    if (pad.leftStickX > 0.5f) out.insert(PadControl::StickRight);
    return out;
}

}  // namespace

void OptionsPanel::start() {
    refresh();
}

void OptionsPanel::Open() {
    Panel->setActive(true);
    refresh();
}

void OptionsPanel::Close() {
    // Closing in the middle of a capture must end it first, or the focus would stay suspended with
    // the panel gone.
    endCapture();
    Panel->setActive(false);
}

void OptionsPanel::Back() {
    // The first back press during a capture cancels only the capture; the next one closes the
    // panel.
    if (capturing())
        endCapture();
    else
        Close();
}

void OptionsPanel::ToggleSetting(int i) {
    // The callback has to store the new value before it returns, because refresh reads these three
    // settings from the store.
    if (toggleSetting) toggleSetting(i);
    refresh();
}

void OptionsPanel::StepSteering(int direction) {
    float& s = platform::engine().controls().steeringSensitivity;
    // Rounding to whole tenths keeps repeated steps from drifting: 1.0 plus one step becomes 11
    // after scaling and rounding, then 1.1. The clamp comes last, so a step at either end leaves
    // the value there. The two text sizes step the same way.
    s = std::clamp(std::round((s + direction * kStep) * 10) / 10, Controls::kMinSensitivity,
                   Controls::kMaxSensitivity);
    changed();
}

void OptionsPanel::StepText(int direction) {
    float& s = platform::engine().accessibility().textScale;
    s = std::clamp(std::round((s + direction * kStep) * 10) / 10, platform::Accessibility::kMinTextScale,
                   platform::Accessibility::kMaxTextScale);
    changed();
}

void OptionsPanel::ToggleSubtitles() {
    flip(platform::engine().accessibility().subtitles);
}

void OptionsPanel::StepSubtitles(int direction) {
    float& s = platform::engine().accessibility().subtitleScale;
    s = std::clamp(std::round((s + float(direction) * kStep) * 10) / 10,
                   platform::Accessibility::kMinTextScale, platform::Accessibility::kMaxTextScale);
    changed();
}

void OptionsPanel::ToggleMotion() {
    flip(platform::engine().accessibility().reducedMotion);
}

void OptionsPanel::ToggleContrast() {
    flip(platform::engine().accessibility().highContrast);
}

void OptionsPanel::ToggleWindow() {
    flip(platform::engine().accessibility().fullscreen);
}

void OptionsPanel::ToggleTraffic() {
    GameOptions::setTraffic(!GameOptions::traffic(), true);
    changed();
}

void OptionsPanel::ResetControls() {
    // A capture under way is dropped first, so a later press cannot overwrite one of the restored
    // defaults.
    endCapture();
    platform::engine().controls().resetToDefaults();
    changed();
}

// A slot of 0 or more waits for a key for that slot; a negative slot waits for a pad control.
void OptionsPanel::Bind(Action action, int slot) {
    captureAction = int(action);
    captureSlot = slot;
    // The press that chose this binding (Enter, A, a click) is not the new binding.
    captureFrame = platform::Time::frameCount();
    analogHeld = analogPushed(platform::engine().input().gamepad);
    // With the focus suspended, the keys and buttons pressed for the binding do not also move
    // around the panel or press its buttons.
    platform::engine().focus().suspended = true;
    refresh();
}

void OptionsPanel::endCapture() {
    // Action numbers start at 0, so -1 stands for no action.
    captureAction = -1;
    platform::engine().focus().suspended = false;
    refresh();
}

// The reference points at the engine's own option, so the change is already live when changed
// stores it.
void OptionsPanel::flip(bool& setting) {
    setting = !setting;
    changed();
}

void OptionsPanel::changed() {
    GameOptions::save();
    refresh();
}

void OptionsPanel::update() {
    // Window mode changed elsewhere (F11): show it.
    if (windowValue)
        windowValue->text = platform::engine().accessibility().fullscreen ? "FULLSCREEN" : "WINDOWED";
    if (!capturing() || platform::Time::frameCount() == captureFrame) return;
    const platform::InputState& in = platform::engine().input();
    Controls& controls = platform::engine().controls();
    auto action = Action(captureAction);
    if (captureSlot >= 0) {
        for (platform::Key k : in.downThisFrame) {
            // These keys cannot be bound. They are skipped rather than ending the capture, so
            // another key pressed in the same frame can still be taken.
            if (k == platform::Key::Escape || k == platform::Key::BackTab || k == platform::Key::F11)
                continue;
            controls.bindKey(action, captureSlot, k);
            endCapture();
            changed();
            return;
        }
        // While a key is awaited, pad input is ignored.
        return;
    }
    std::set<PadControl> pushed = analogPushed(in.gamepad);
    std::set<PadControl> candidates = in.padDownThisFrame;
    // A trigger held since Bind is in analogHeld and does not count. Once released it drops out of
    // the set below, and the next push past half way makes it a candidate.
    for (PadControl c : pushed)
        if (!analogHeld.count(c)) candidates.insert(c);
    analogHeld = pushed;
    for (PadControl c : candidates) {
        if (c == PadControl::None || c == PadControl::B || c == PadControl::Back) continue;  // the back key
        controls.bindPad(action, c);
        // The capture ends before the refresh in changed, so the row shows its new binding and the
        // hint returns to its idle text. The return matters too: one capture takes one control,
        // even if several were pressed together.
        endCapture();
        changed();
        return;
    }
}

void OptionsPanel::refresh() {
    using namespace prefkeys;
    auto& prefs = *platform::services().prefs;
    const char* keys[] = {kMusic, kSound, kViber};
    // Anything but a stored Off reads as ON, including a setting not stored yet, which matches the
    // menu's default.
    for (size_t i = 0; i < settingValues.size(); ++i)
        if (settingValues[i]) settingValues[i]->text = prefs.getString(keys[i]) == kOff ? "OFF" : "ON";
    platform::Engine& e = platform::engine();
    if (steeringValue) steeringValue->text = percent(e.controls().steeringSensitivity);
    if (textValue) textValue->text = percent(e.accessibility().textScale);
    if (motionValue) motionValue->text = e.accessibility().reducedMotion ? "ON" : "OFF";
    if (subtitlesValue) subtitlesValue->text = e.accessibility().subtitles ? "ON" : "OFF";
    if (subtitleSizeValue) subtitleSizeValue->text = percent(e.accessibility().subtitleScale);
    if (contrastValue) contrastValue->text = e.accessibility().highContrast ? "ON" : "OFF";
    if (windowValue) windowValue->text = e.accessibility().fullscreen ? "FULLSCREEN" : "WINDOWED";
    if (trafficValue) trafficValue->text = GameOptions::traffic() ? "ON" : "OFF";
    const Controls& c = e.controls();
    for (int i = 0; i < Controls::kActions; ++i) {
        auto a = Action(i);
        for (int s = 0; s < Controls::kKeySlots; ++s) {
            // An empty slot has no key and is shown as a dash.
            auto k = c.key(a, s);
            caption(rows[size_t(i)].keys[size_t(s)], k ? platform::keyLabel(*k) : "-");
        }
        caption(rows[size_t(i)].pad, Controls::padControlLabel(c.pad(a)));
    }
    if (capturing()) {
        // This has to follow the loop above, which has just written the old binding into the same
        // caption.
        platform::ui::Button* b = captureSlot >= 0 ? rows[size_t(captureAction)].keys[size_t(captureSlot)]
                                                   : rows[size_t(captureAction)].pad;
        caption(b, "...");
        if (hint)
            hint->text =
                std::string(captureSlot >= 0 ? "Press a key for " : "Press a controller button for ") +
                upper(Controls::actionName(Action(captureAction))) + "  (Escape cancels)";
    } else if (hint) {
        hint->text = "Choose a binding, then press the new key or button";
    }
}
