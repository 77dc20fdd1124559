// Script commands of the gameplay scene:
//   warp                 put the motorbike inside the active task target, as if it had been ridden there (no
//                        active target or motorbike: the script fails with exit 4)
//   hold ACTION SECONDS  hold throttle, brake, left, right or handbrake (the rider's keys) for SECONDS of
//                        game time while the script goes on; several may run at once
//   pose NAME            write "pose NAME x y z yaw speed" (metres, degrees 0..360, km/h) to the trace, or
//                        to standard output without --trace (no such object: exit 4)
#pragma once

namespace app {

void registerGameplayCommands();

}  // namespace app
