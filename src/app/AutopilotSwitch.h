// AutopilotSwitch: `--autopilot` and the script command `autopilot on|off`. The choice holds for the rest of
// the run: every motorbike that a later scene load brings gets the same setting.
#pragma once

namespace platform {
class Engine;
}

namespace app {

// Registers the script command and a scene-load listener on `engine`; `on` is the starting choice.
void installAutopilotSwitch(platform::Engine& engine, bool on);
// Switches the autopilot of every motorbike now and for later scene loads.
void setAutopilot(platform::Engine& engine, bool on);

}  // namespace app
