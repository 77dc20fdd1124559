// Assets: where the game's files (sounds, fonts, promo demo data) are found. Looked up, in order, in the
// folder given with --assets, next to the executable (../share/pillion), and, for a binary that runs from its
// build tree, in the source tree the build came from.
#pragma once

#include <string>

namespace platform::assets {

void setRoot(const std::string& dir);
// Full path of a file under the assets folder ("sounds/beep.wav"), or "" if it exists nowhere.
std::string find(const std::string& relative);
// The assets folder in use.
std::string root();

}  // namespace platform::assets
