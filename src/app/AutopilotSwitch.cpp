/*
 * Keeps one on/off choice and copies it into the autopilots found among the engine's objects. A
 * switch, whether from code or from the script command, takes effect at once, and the scene-load
 * listener repeats it for objects that arrive later. Scripts can use the command only if it was
 * installed before they are parsed.
 */
#include "app/AutopilotSwitch.h"

#include "app/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/ai/Autopilot.h"

namespace app {

namespace {
// Per engine would be tidier, but one run has one engine; tests that switch it set it explicitly.
bool wanted = false;

void apply(platform::Engine& engine) {
    for (platform::GameObject* o : engine.allObjects())
        if (auto* pilot = o->getComponent<platform::Autopilot>()) pilot->engaged = wanted;
}
}  // namespace

void setAutopilot(platform::Engine& engine, bool on) {
    wanted = on;
    apply(engine);
}

void installAutopilotSwitch(platform::Engine& engine, bool on) {
    wanted = on;
    platform::Engine* e = &engine;
    // `wanted` is read when a scene loads, so a change made by script after installing still
    // reaches the next scene.
    engine.onSceneLoaded([e](int) {
        if (wanted) apply(*e);
    });
    using O = ScriptDriver::Outcome;
    ScriptDriver::addCommand("autopilot", {1, 1, false, "autopilot on|off", [](auto& args, auto& ctx) {
                                               if (args[0] != "on" && args[0] != "off") {
                                                   ctx.error = "autopilot takes on or off";
                                                   ctx.exitCode = 2;
                                                   return O::Fail;
                                               }
                                               setAutopilot(platform::Engine::current(), args[0] == "on");
                                               return O::Continue;
                                           }});
}

}  // namespace app
