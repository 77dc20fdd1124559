// pillion: the game binary. Parses the command line and hands a run to app::Game.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Game.h"

int main(int argc, char** argv) {
    app::Options o;
    CLI::App cli{"Pillion: a motorbike taxi game in one city, fifteen missions."};
    cli.add_flag("--headless", o.headless, "no window; fixed frame time");
    cli.add_option("--frames", o.frames, "stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--fps", o.fps, "headless frames per second (default 60)")->check(CLI::Range(1.0, 1000.0));
    cli.add_option("--data-dir", o.dataDir, "where prefs.db, analytics.jsonl and pillion.log live");
    cli.add_option("--settings", o.settingsFile, "JSON file overriding scene settings")->check(CLI::ExistingFile);
    cli.add_option("--network", o.network, "reachability: auto, online or offline")
        ->check(CLI::IsMember({"auto", "online", "offline"}));
    cli.add_option("--script", o.scriptFile, "run the commands in FILE")->check(CLI::ExistingFile);
    cli.add_option("--assets", o.assetsDir, "folder holding the game's assets")->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot, "write frame N (--frames, default 1) to this PNG and exit");
    cli.add_flag("--fullscreen", o.fullscreen, "start fullscreen (F11 toggles)");
    int level = 0;
    CLI::Option* levelOption =
        cli.add_option("--level", level, "start in the gameplay scene with mission N (skips menu and selection)");
    cli.add_flag("--trace", o.trace, "print analytics events, log lines and scene switches with the game time");
    cli.add_flag("--autopilot", o.autopilot, "the bike drives itself to each task");
    cli.add_flag("--campaign", o.campaign, "headless: play all fifteen missions under the autopilot, print a table");
    cli.add_option("--promo-url", o.promoUrl, "address of the promo catalogue (http or https)");
    cli.add_option("--ads", o.ads, "simulated ad network: fill, nofill, fail-to-show or slow")
        ->check(CLI::IsMember({"fill", "nofill", "fail-to-show", "slow"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "pillion: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }
    if (levelOption->count() > 0) o.level = level;
    if (o.campaign) o.headless = true;
    app::Game game(o);
    if (int rc = game.setUp()) return rc;
    return game.run();
}
