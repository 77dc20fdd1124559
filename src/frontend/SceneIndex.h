// The build list's scene indices, defined here once: the front end switches scenes by them and scenes/ builds
// the list in this order.
#pragma once

namespace scenes {

inline constexpr int kMainMenu = 0;
inline constexpr int kLevelSelection = 1;
inline constexpr int kGameplay = 2;

}  // namespace scenes
