// Warp: a testing and debugging shortcut of the gameplay scene. It puts the motorbike inside the active task
// target, standing still and facing the way the stop faces, so that the next physics step reports the target
// as entered, exactly as when the rider gets there.
#pragma once

#include <string>

namespace scenes::gameplay {

// Returns false with `error` set when there is no active motorbike or no active task target.
bool warpIntoActiveTarget(std::string& error);

}  // namespace scenes::gameplay
