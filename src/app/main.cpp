// pillion: the game binary. Parses the command line and hands a run to app::Game.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "app/Game.h"
#include "app/Version.h"
#include "platform/Assets.h"

namespace {

// CLI11's own range checks let "nan" through and word a refusal as "not in range 0.000000 to 1797693...":
// these say what a value must be.
CLI::Validator wholeNumberAbove0() {
    // A CLI11 validator returns an empty string to accept the text and anything else as the error
    // to show. The number parsed here serves the check alone; CLI11 converts the text again for
    // the option's own variable.
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            long value = 0;
            // from_chars stops at the first character it cannot use, so success alone is not
            // enough: for "60x" it reads 60 and leaves end at the x, and the comparison with the
            // end of the text refuses it. Empty text and a number too big for long come back as an
            // error in ec, and "0" fails value > 0.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && end == text.data() + text.size() && value > 0) return {};
            return "'" + text + "' is not a whole number above 0";
        },
        "N>0");
}

// The limit is captured by value because the validator is called during parsing, long after this
// function has returned. Pass a whole number: the messages cast it to int, so a fraction would be
// enforced but not shown.
CLI::Validator rateAbove0UpTo(double most) {
    return CLI::Validator(
        [most](const std::string& text) -> std::string {
            double value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars reads "nan" and "inf" as doubles without an error, so the value itself
            // has to be tested too.
            if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value > 0 &&
                value <= most)
                return {};
            return "'" + text + "' is not a number above 0 and at most " +
                   std::to_string(static_cast<int>(most));
        },
        "0<N<=" + std::to_string(static_cast<int>(most)));
}

int run(int argc, char** argv) {
    // The options below are bound to the fields of o by reference, so parsing writes straight into
    // it and a field whose option is absent keeps its default from app::Options.
    app::Options o;
    CLI::App cli{"Pillion: a motorbike taxi game in one city, fifteen missions."};
    cli.add_flag("--headless", o.headless, "no window; fixed frame time");
    cli.add_option("--frames", o.frames, "stop after N frames")->check(wholeNumberAbove0());
    cli.add_option("--fps", o.fps, "headless frames per second (default 60)")->check(rateAbove0UpTo(1000));
    cli.add_option("--data-dir", o.dataDir, "where prefs.db, analytics.jsonl and pillion.log live");
    cli.add_option("--settings", o.settingsFile, "JSON file overriding scene settings")
        ->check(CLI::ExistingFile);
    cli.add_option("--network", o.network, "reachability: auto, online or offline")
        ->check(CLI::IsMember({"auto", "online", "offline"}));
    cli.add_option("--script", o.scriptFile, "run the commands in FILE")->check(CLI::ExistingFile);
    cli.add_option("--assets", o.assetsDir, "folder holding the game's assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot, "write frame N (--frames, default 1) to this PNG and exit");
    cli.add_flag("--fullscreen", o.fullscreen, "start fullscreen at the display's size (F11 toggles)");
    cli.add_option("--fps-cap", o.fpsCap, "window: at most N frames a second; 0 uncapped, vsync off")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                double value = 0;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                // Unlike rateAbove0UpTo, this range includes 0, which stands for uncapped.
                if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
                    value >= 0 && value <= 1000)
                    return {};
                return "'" + text + "' is not a number from 0 (uncapped) to 1000";
            },
            "N>=0"));
    cli.add_option("--render-scale", o.renderScale,
                   "window: draw the 3D scene at N percent (50 to 100), or 0 to adapt it to hold 60 fps; "
                   "stored as the setting pillion.renderScale")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                int value = -1;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                // Parsing into an int refuses fractions: "75.5" stops at the point, short of the
                // end of the text. 0 passes and so does 50 to 100, while 1 to 49 are refused.
                if (ec == std::errc() && end == text.data() + text.size() &&
                    (value == 0 || (value >= 50 && value <= 100)))
                    return {};
                return "'" + text + "' is not 0 (adaptive) or a whole percent from 50 to 100";
            },
            "0|50..100"));
    // Bound to a local rather than to o.level, so that o.level is touched only when the option was
    // given; the value 0 alone could not tell "--level 0" from no option.
    int level = 0;
    CLI::Option* levelOption = cli.add_option(
        "--level", level, "start in the gameplay scene with mission N (skips menu and selection)");
    cli.add_flag("--trace", o.trace,
                 "print analytics events, log lines and scene switches with the game time");
    cli.add_flag("--autopilot", o.autopilot, "the bike drives itself to each task");
    cli.add_flag("--campaign", o.campaign,
                 "headless: play all fifteen missions under the autopilot, print a table");
    cli.add_option("--promo-url", o.promoUrl, "address of the promo catalogue (http or https)");
    cli.add_option("--ads", o.ads, "simulated ad network: fill, nofill, fail-to-show or slow")
        ->check(CLI::IsMember({"fill", "nofill", "fail-to-show", "slow"}));
    std::string traffic;
    CLI::Option* trafficOption =
        cli.add_option("--traffic", traffic,
                       "cars, scooters and pedestrians in the streets this run: on or off (default: off "
                       "headless, else the setting pillion.traffic)")
            ->check(CLI::IsMember({"on", "off"}));
    // The assets folder is shown too: where an installed copy looks is the first question about a broken one.
    cli.set_version_flag(
        "--version",
        [] {
            // Runs only when --version is met during parsing, so other runs do not look the folder
            // up here.
            std::string assets = platform::assets::root();
            return std::string("pillion ") + app::kVersion + " (commit " + app::kCommit +
                   ")\nassets: " + (assets.empty() ? "not found" : assets);
        },
        "print the version, the commit it was built from and the assets folder in use");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "pillion: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }
    if (levelOption->count() > 0) o.level = level;
    if (trafficOption->count() > 0) o.traffic = traffic == "on";
    // Must come before the screenshot check, so that --campaign with --screenshot is refused as
    // well, although --headless was not given.
    if (o.campaign) o.headless = true;
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "pillion: --screenshot needs the window; it cannot be used with %s\n",
                     o.campaign ? "--campaign" : "--headless");
        return 2;
    }
    app::Game game(o);
    // A nonzero result from setUp becomes the exit status and the game is never run.
    if (int rc = game.setUp()) return rc;
    return game.run();
}

}  // namespace

// Whatever escapes a run ends it with its message rather than a bare abort.
int main(int argc, char** argv) {
    // Catching here also guarantees that the stack is unwound, so a Game that was already
    // constructed is destroyed before the message is printed; for an uncaught exception the
    // language leaves that open.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pillion: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "pillion: stopped by an unknown exception\n");
    }
    // Reached only after one of the handlers above, so status 1 means that an exception ended the
    // run, unless setUp or run returned 1 itself.
    return 1;
}
