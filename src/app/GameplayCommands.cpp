#include "app/GameplayCommands.h"

#include "app/ScriptDriver.h"
#include "scenes/gameplay/Warp.h"

namespace app {

void registerGameplayCommands() {
    using O = ScriptDriver::Outcome;
    ScriptDriver::addCommand("warp", {0, 0, false, "warp", [](auto&, auto& ctx) {
                                          if (!scenes::gameplay::warpIntoActiveTarget(ctx.error))
                                              return O::Fail;
                                          // The target fires in the next physics step.
                                          return O::Yield;
                                      }});
}

}  // namespace app
