// Game: one run of Pillion. Sets up the data dir, the log, settings, the services and the build list, then
// runs frames — headless with a fixed frame time, or in the window — until the game quits or a limit is
// reached.
#pragma once

#include <memory>

#include "app/Campaign.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "platform/Engine.h"

namespace app {

class Game {
public:
    explicit Game(Options options);
    ~Game();

    // Prepares everything; returns an exit code other than 0 if the run cannot start (bad script, settings).
    int setUp();
    // Runs until quit; returns the process exit code.
    int run();

    platform::Engine& engine() { return *eng; }
    const Options& options() const { return opts; }
    // The campaign of a `--campaign` run, or nullptr.
    const Campaign* campaignRun() const { return campaign.get(); }

    // Stored setting: the 3D scene's render scale in percent (50..100), 0 or unset for adaptive.
    static constexpr const char* kRenderScaleKey = "pillion.renderScale";

    // The data dir a run uses: --data-dir, else $XDG_DATA_HOME/pillion, else ~/.local/share/pillion.
    static std::string defaultDataDir();

private:
    void installServices();
    void installTrace();
    // The scene a run starts in: the main menu, or with --level the gameplay scene carrying the objects the
    // main menu would have created for the rest of the run (ad manager, promo service, analytics start).
    void loadFirstScene();
    int runHeadless();
    int runWindowed();
    // The orderly end of a run: quit hooks, last preference try (the player is told if it failed). Returns
    // the exit status a quitting signal calls for, or 0.
    int quit();
    // The window's render scale: --render-scale (stored for later runs), else the stored setting, else
    // adaptive; 100 for --screenshot.
    int renderScale();
    // The script command `shot FILE`: a PNG of the next drawn frame (window runs only).
    static void registerShotCommand(bool headless);

    Options opts;
    std::unique_ptr<platform::Engine> eng;
    std::unique_ptr<ScriptDriver> script;
    std::unique_ptr<Campaign> campaign;
};

}  // namespace app
