// Script commands of the gameplay scene: `warp` puts the motorbike inside the active task target, as if it
// had been ridden there (no active target or motorbike: the script fails with exit 4).
#pragma once

namespace app {

void registerGameplayCommands();

}  // namespace app
