#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AutopilotSwitch.h"
#include "app/GameplayCommands.h"
#include "frontend/GameOptions.h"
#include "frontend/LevelSelection.h"
#include "platform/Assets.h"
#include "platform/DataDirFileStore.h"
#include "platform/LinuxDevice.h"
#include "platform/Log.h"
#include "platform/QuitSignals.h"
#include "platform/Settings.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/Trace.h"
#include "platform/adsdk/SimulatedAdNetwork.h"
#include "platform/analyticsdk/JsonLinesAnalytics.h"
#include "platform/net/CurlHttpClient.h"
#include "scenes/LaunchObjects.h"
#include "scenes/PromoObjects.h"
#include "scenes/Scenes.h"
#ifdef PILLION_HAS_WINDOW
#include "platform/sdl/Window.h"
#endif

namespace app {

Game::Game(Options options) : opts(std::move(options)) {}

Game::~Game() {
    platform::trace::setSink(nullptr);
    script.reset();
    eng.reset();
}

std::string Game::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pillion";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/pillion";
    return ".pillion";
}

void Game::installServices() {
    auto& s = eng->services();
    s.prefs = platform::SqlitePreferenceStore::open(opts.dataDir);
    s.files = std::make_unique<platform::DataDirFileStore>(opts.dataDir);
    auto device = std::make_unique<platform::LinuxDevice>();
    device->setNetworkMode(*platform::parseNetworkMode(opts.network));
    s.device = std::move(device);
    // Headless runs stay deterministic: answers from a real network arrive in wall time, so they get the real
    // client only when a catalogue address is asked for.
    if (!opts.headless || !opts.promoUrl.empty()) s.http = std::make_unique<platform::net::CurlHttpClient>();

    // Nobody presses an ad's close button in a headless run: shown ads finish by themselves there.
    if (!opts.ads.empty()) platform::settings::set("ads.fill", opts.ads);
    platform::adsdk::SimulatedAdConfig ads;
    ads.autoCompleteSeconds = opts.headless ? 1.0 : -1.0;
    s.ads = std::make_unique<platform::adsdk::SimulatedAdNetwork>(
        platform::adsdk::SimulatedAdConfig::fromSettings(ads));
    s.analytics = platform::analyticsdk::JsonLinesAnalytics::open(opts.dataDir);
}

void Game::installTrace() {
    if (!opts.trace) return;
    platform::Engine* e = eng.get();
    platform::trace::setSink([e](const std::string& kind, const std::string& text) {
        std::printf("[%9.3f] %-6s %s\n", e->time().realtime, kind.c_str(), text.c_str());
        std::fflush(stdout);
    });
    platform::log::addListener([](const platform::log::Line& l) {
        platform::trace::emit(l.level == platform::log::Level::Error ? "error" : "log", l.text);
    });
}

int Game::setUp() {
    if (opts.dataDir.empty()) opts.dataDir = defaultDataDir();
    platform::log::setConsole(!opts.headless && !opts.trace);
    platform::log::openFile(opts.dataDir);
    if (!opts.assetsDir.empty()) platform::assets::setRoot(opts.assetsDir);
    if (!opts.settingsFile.empty()) {
        if (std::string problem = platform::settings::loadFile(opts.settingsFile); !problem.empty()) {
            std::fprintf(stderr, "pillion: cannot use the settings file %s: %s\n", opts.settingsFile.c_str(),
                         problem.c_str());
            return 2;
        }
    }
    if (!opts.promoUrl.empty()) platform::settings::set(scenes::kPromoUrlKey, opts.promoUrl);

    platform::Engine::Config cfg;
    cfg.fixedFrameTime = 1.0 / (opts.fps > 0 ? opts.fps : 60);
    eng = std::make_unique<platform::Engine>(cfg);
    installServices();
    installTrace();
    eng->setBuildList(scenes::buildList(), scenes::sceneNames());
    eng->onSceneLoaded([](int index) { platform::trace::emit("scene", std::to_string(index)); });
    installAutopilotSwitch(*eng, opts.autopilot);
    GameOptions::load();
    if (opts.traffic)
        GameOptions::setTraffic(*opts.traffic, false);
    else if (opts.headless || opts.campaign)
        GameOptions::setTraffic(false, false);
    if (opts.fullscreen) eng->accessibility().fullscreen = true;  // this run only; the stored mode stays
    // A terminal's Ctrl+C, a closed terminal or a service manager's stop quit like the exit button does.
    platform::QuitSignals::install();
    eng->addSystem(platform::Engine::Phase::Input, [e = eng.get()] {
        if (platform::QuitSignals::received()) e->requestQuit();
    });

    if (opts.campaign) {
        campaign = std::make_unique<Campaign>();
        campaign->attach();
    }
    if (!opts.scriptFile.empty()) {
        registerShotCommand(opts.headless);
        registerGameplayCommands();
        script = std::make_unique<ScriptDriver>();
        std::string error;
        if (!script->load(opts.scriptFile, error)) {
            std::fprintf(stderr, "script error: %s\n", error.c_str());
            return 2;
        }
        script->attach();
    }
    return 0;
}

void Game::loadFirstScene() {
    if (!opts.level) {
        eng->loadFirstScene(scenes::kMainMenu);
        return;
    }
    // Straight into a mission, as if the level selection had chosen it (the gameplay scene checks the range),
    // with the long-lived services the main menu would have started.
    LevelSelection::SelectedLevel = *opts.level;
    eng->loadFirstScene(scenes::kGameplay, scenes::buildLaunchObjects);
}

int Game::runHeadless() {
    loadFirstScene();
    // Without a script or a frame limit a headless run shows ten seconds of the game and ends.
    long limit = opts.frames > 0
                     ? opts.frames
                     : (script || campaign ? 0 : static_cast<long>(10.0 / eng->config().fixedFrameTime));
    for (long n = 0; !eng->quitRequested(); ++n) {
        if (limit > 0 && n >= limit) break;
        if (script && script->finished() && limit == 0 && !campaign) break;
        eng->frame(eng->config().fixedFrameTime);
        // A request in flight holds the frame up to its own length of wall time, so answers from a real
        // server arrive at the game time they would in the window; without one the run goes at full speed.
        eng->services().http->waitForAnswers(eng->config().fixedFrameTime);
    }
    if (int rc = quit()) return rc;
    if (campaign) {
        std::printf("%s", campaign->table().c_str());
        if (campaign->failed()) std::fprintf(stderr, "campaign: %s\n", campaign->failure().c_str());
        if (!campaign->finished() || campaign->failed()) return 5;
    }
    return script ? script->exitStatus() : 0;
}

int Game::runWindowed() {
#ifdef PILLION_HAS_WINDOW
    platform::sdl::WindowOptions wo;
    wo.fullscreen = opts.fullscreen;
    wo.frameCap = opts.fpsCap;
    wo.renderScale = renderScale();
    platform::sdl::Window window(wo);
    if (!window.ok()) {
        std::fprintf(stderr, "pillion: %s (run with --headless to play without a window)\n",
                     window.error().c_str());
        return 1;
    }
    window.attach(*eng);
    loadFirstScene();
    platform::sdl::RunLimits limits;
    limits.frames = opts.screenshot.empty() ? opts.frames : std::max(1L, opts.frames);
    limits.screenshot = opts.screenshot;
    limits.step = eng->config().fixedFrameTime;
    int rc = window.run(limits);
    int quitRc = quit();
    window.detach();
    if (rc) return rc;
    if (quitRc) return quitRc;
    return script ? script->exitStatus() : 0;
#else
    std::fprintf(stderr, "pillion: built without a window; run with --headless\n");
    return 1;
#endif
}

int Game::renderScale() {
    // Screenshots are compared byte for byte: always at full size.
    if (!opts.screenshot.empty()) return 100;
    platform::PreferenceStore& prefs = *eng->services().prefs;
    if (opts.renderScale >= 0) {
        prefs.setInt(kRenderScaleKey, opts.renderScale);
        prefs.save();
        return opts.renderScale;
    }
    int stored = prefs.getInt(kRenderScaleKey);
    return stored == 0 || (stored >= 50 && stored <= 100) ? stored : 0;
}

void Game::registerShotCommand(bool headless) {
    using O = ScriptDriver::Outcome;
    ScriptDriver::addCommand("shot", {1, 1, false, "shot FILE", [headless](auto& a, auto& ctx) {
                                          bool queued = false;
#ifdef PILLION_HAS_WINDOW
                                          if (!headless) queued = platform::sdl::Window::requestShot(a[0]);
#endif
                                          if (!queued) {
                                              ctx.error = "shot needs the window (run without --headless)";
                                              ctx.exitCode = 2;
                                              return O::Fail;
                                          }
                                          // The picture is taken when this frame is drawn: later commands
                                          // wait.
                                          return O::Yield;
                                      }});
}

int Game::quit() {
    eng->shutdown();
    if (!eng->savedAtQuit()) {
        // The store has said why in the log; the player hears it once, here.
        platform::log::error("progress could not be saved");
        std::fprintf(stderr, "pillion: progress could not be saved\n");
    }
    // Ended by a signal: the status a shell shows for one, after the orderly quit.
    int sig = platform::QuitSignals::received();
    return sig ? 128 + sig : 0;
}

int Game::run() {
    if (!opts.headless && !campaign) return runWindowed();
    return runHeadless();
}

}  // namespace app
