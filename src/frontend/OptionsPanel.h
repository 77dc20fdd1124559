// OptionsPanel: the options, opened from the main menu and the pause panel. The three settings toggles (with
// the menu's keys and behaviour, through `toggleSetting`), the riding controls for keyboard and gamepad
// (press a binding, then the new key or button; Escape cancels; a conflict swaps; reset to defaults), the
// steering sensitivity, the text size, subtitles and their size, reduced motion, high-contrast markers, the
// window mode and the street traffic (cars, scooters and pedestrians, on or off at once, even mid-ride).
// Every change is applied at once and stored (GameOptions).
#pragma once

#include <array>
#include <functional>
#include <set>

#include "platform/Component.h"
#include "platform/Controls.h"
#include "platform/GameObject.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

class OptionsPanel : public platform::Component {
public:
    // One riding action's binding buttons: two keyboard slots and the gamepad control.
    struct Row {
        std::array<platform::ui::Button*, platform::Controls::kKeySlots> keys{};
        platform::ui::Button* pad = nullptr;
    };

    // Runs what the scene's settings toggle `i` does (0 music, 1 sound, 2 vibration) and returns.
    std::function<void(int)> toggleSetting;
    platform::GameObject* Panel = nullptr;
    std::array<platform::ui::Label*, 3> settingValues{};  // ON / OFF beside music, sound, vibration
    platform::ui::Label* steeringValue = nullptr;
    platform::ui::Label* textValue = nullptr;
    platform::ui::Label* motionValue = nullptr;
    platform::ui::Label* subtitlesValue = nullptr;
    platform::ui::Label* subtitleSizeValue = nullptr;
    platform::ui::Label* contrastValue = nullptr;
    platform::ui::Label* windowValue = nullptr;
    platform::ui::Label* trafficValue = nullptr;
    platform::ui::Label* hint = nullptr;  // what a press does now ("Press a key for THROTTLE ...")
    std::array<Row, platform::Controls::kActions> rows{};

    void start() override;
    void update() override;

    void Open();
    void Close();
    void ToggleSetting(int i);
    void StepSteering(int direction);
    void StepText(int direction);
    void ToggleMotion();
    void ToggleSubtitles();
    void StepSubtitles(int direction);
    void ToggleContrast();
    void ToggleWindow();
    void ToggleTraffic();
    // Waits for the next key (slot 0 or 1) or gamepad control (slot -1) for `action`.
    void Bind(platform::Action action, int slot);
    void ResetControls();
    // The back key: cancels a binding in progress, else closes the panel.
    void Back();

    bool capturing() const { return captureAction >= 0; }

private:
    void refresh();
    void endCapture();
    void changed();
    void flip(bool& setting);

    int captureAction = -1;
    int captureSlot = 0;
    long captureFrame = -1;
    std::set<platform::PadControl> analogHeld;  // triggers and stick held when the capture began
};
