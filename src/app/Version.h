// Version: the game's version and the commit it was built from (written at build time by
// cmake/WriteVersion.cmake; "-modified" when the tree had uncommitted changes, "unknown" without git).
#pragma once

namespace app {

extern const char* const kVersion;
extern const char* const kCommit;

}  // namespace app
