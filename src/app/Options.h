// Options: what the command line asks of a run.
#pragma once

#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    long frames = 0;      // stop after this many frames (0: until quit)
    double fps = 60;      // headless frame rate (fixed frame time 1/fps)
    std::string dataDir;  // "" -> $XDG_DATA_HOME/pillion
    std::string settingsFile;
    std::string network = "auto";
    std::string scriptFile;
    std::string assetsDir;
    bool trace = false;
    // --level N: start in the gameplay scene with mission N (outside 1..15: mission 1); unset: the main menu.
    std::optional<int> level;
    bool autopilot = false;   // the bike drives itself to each task
    std::string screenshot;   // window: write frame `frames` (default 1) to this PNG and exit
    bool fullscreen = false;  // window: start fullscreen (F11 toggles)
    double fpsCap = -1;  // window: frames per second at most; 0 uncapped (vsync off); below 0 the display's
    int renderScale =
        -1;  // window: 3D scene at this percent (50..100) or 0 adaptive; below 0 the stored setting
    bool campaign = false;  // headless: all fifteen missions under the autopilot, then a table
    std::string promoUrl;   // the promo catalogue's address ("" -> the setting or its default)
    std::string ads;        // simulated ad fill: fill, nofill, fail-to-show, slow ("" -> the setting or fill)
    // --traffic on|off for this run; unset: none headless (runs stay repeatable), the stored setting in the
    // window.
    std::optional<bool> traffic;
};

}  // namespace app
