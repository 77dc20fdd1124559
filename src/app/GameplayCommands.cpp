/*
 * Adds script commands that act on the rider or report on the scene to the running engine's
 * command table, so they must be registered before the script is parsed. A handler reports trouble
 * through its context: an error text, and an exit code where the default does not fit. `hold`
 * shares one list of held keys with an input-phase system that releases them by game time, while
 * the other commands leave nothing running behind them.
 */
#include "app/GameplayCommands.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "app/ScriptDriver.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/bike/MotorbikeController.h"
#include "scenes/gameplay/Warp.h"

namespace app {

namespace {

using O = ScriptDriver::Outcome;

// The keys a rider would hold for each action of `hold`.
const std::map<std::string, platform::Key> kRideActions = {{"throttle", platform::Key::Up},
                                                           {"brake", platform::Key::Down},
                                                           {"left", platform::Key::Left},
                                                           {"right", platform::Key::Right},
                                                           {"handbrake", platform::Key::Space}};

// Actions held by `hold`, each until a moment of game time. The engine's input phase keeps their keys down
// (the script goes on meanwhile) and lets each go when its time is up; paused, the game clock and the holds
// stand still.
struct Holds {
    struct Hold {
        platform::Key key;
        double until;
    };
    std::vector<Hold> active;
    platform::Engine* engine = nullptr;  // the engine whose input phase runs tick()

    void tick() {
        const double now = platform::Time::time();
        // The small tolerance ends a hold on the frame that reaches its end even if rounding
        // leaves the clock a hair short.
        std::vector<Hold> still;
        for (const Hold& h : active)
            if (now + 1e-9 < h.until) still.push_back(h);
        // Goes over the old list, so that a hold that has just ended still gets its release. A key
        // stays down while another hold of it remains: with throttle until 5.0 and throttle until
        // 8.0, it is let go at 8.0.
        for (const Hold& h : active) {
            bool held = false;
            for (const Hold& s : still) held = held || s.key == h.key;
            platform::Input::setKey(h.key, held);
        }
        active = std::move(still);
    }
};

// Picks the last active object of that name, or the first inactive one if none is active; null if
// the name is not found.
platform::GameObject* activeObject(const std::string& name) {
    platform::GameObject* found = nullptr;
    for (platform::GameObject* o : platform::engine().allObjects())
        if (o->name == name && (!found || o->activeInHierarchy())) found = o;
    return found;
}

}  // namespace

void registerGameplayCommands() {
    ScriptDriver::addCommand("warp", {0, 0, false, "warp", [](auto&, auto& ctx) {
                                          if (!scenes::gameplay::warpIntoActiveTarget(ctx.error))
                                              return O::Fail;
                                          // The target fires in the next physics step.
                                          return O::Yield;
                                      }});

    // Owned by both the command and the engine's system, so the list lives as long as either of
    // them.
    auto holds = std::make_shared<Holds>();
    ScriptDriver::addCommand(
        "hold",
        {2, 2, false, "hold throttle|brake|left|right|handbrake SECONDS", [holds](auto& a, auto& ctx) {
             auto action = kRideActions.find(a[0]);
             if (action == kRideActions.end()) {
                 ctx.error = "hold takes throttle, brake, left, right or handbrake, got '" + a[0] + "'";
                 ctx.exitCode = 2;
                 return O::Fail;
             }
             double seconds = 0;
             try {
                 size_t used = 0;
                 seconds = std::stod(a[1], &used);
                 // stod stops at the first character it cannot use, so `2s` shows up only as
                 // unread characters. The throw sends this, infinities and negatives to the same
                 // message as stod's own exceptions.
                 if (used != a[1].size() || !std::isfinite(seconds) || seconds < 0) throw 0;
             } catch (...) {
                 ctx.error = "hold needs a number of seconds, got '" + a[1] + "'";
                 ctx.exitCode = 2;
                 return O::Fail;
             }
             platform::Engine& engine = platform::engine();
             // The system is added on first use, not again for each hold; holds begun under
             // another engine are dropped.
             if (holds->engine != &engine) {
                 holds->engine = &engine;
                 holds->active.clear();
                 engine.addSystem(platform::Engine::Phase::Input, [holds] { holds->tick(); });
             }
             holds->active.push_back({action->second, platform::Time::time() + seconds});
             // Set here too, so the key goes down without waiting for the next tick(); 0 seconds
             // does not press it.
             platform::Input::setKey(action->second, seconds > 0);
             return O::Continue;
         }});

    ScriptDriver::addCommand("pose", {1, 1, false, "pose NAME", [](auto& a, auto& ctx) {
                                          // An inactive object is reported as well; only a missing
                                          // one fails, with the driver's default exit code 4.
                                          platform::GameObject* o = activeObject(a[0]);
                                          if (!o) {
                                              ctx.error =
                                                  "no object named '" + a[0] + "' to report the pose of";
                                              return O::Fail;
                                          }
                                          const platform::Vec3 p = o->transform().position();
                                          float yaw = o->transform().eulerAngles().y;
                                          // fmod keeps the sign, so a full turn is added and the
                                          // sum reduced again: -30 becomes 330, and 725 becomes 5.
                                          yaw = std::fmod(std::fmod(yaw, 360.f) + 360.f, 360.f);
                                          float kmh = 0;
                                          // A motorbike gives its own speed figure. A plain body's
                                          // velocity is multiplied by 3.6, so 10 m/s becomes 36
                                          // km/h, and an object with neither reports 0.
                                          if (auto* bike = o->getComponent<platform::MotorbikeController>())
                                              kmh = bike->speed;
                                          else if (auto* body = o->getComponent<platform::RigidBody>())
                                              kmh = glm::length(body->velocity) * 3.6f;
                                          char text[256];
                                          std::snprintf(text, sizeof text, "%s %.3f %.3f %.3f %.1f %.1f",
                                                        a[0].c_str(), p.x, p.y, p.z, yaw, kmh);
                                          if (platform::trace::enabled())
                                              platform::trace::emit("pose", text);
                                          else
                                              std::printf("pose %s\n", text);
                                          return O::Continue;
                                      }});
}

}  // namespace app
