// pillion_soak: the headless game for hours of game time under a random player. Every half second of game
// time it presses a random active button, taps or holds a random key, switches the autopilot, flips the
// network between online and offline or changes the ad network's fill; quitting (the exit button, the back
// key in the menu) relaunches the game on the same data dir. The game runs in a child process so a crash is
// counted rather than ending the run; the child's stderr is scanned for sanitizer reports.
//
//   pillion_soak [--hours H] [--seed N] [--data-dir DIR]      (defaults: 10 h, seed 1, a fresh temp dir)
//
// Prints, for the lead's table: crashes, sanitizer reports, peak RSS at 1 h and at the end with the growth,
// scenes visited, relaunches, and prefs.db's integrity check.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AutopilotSwitch.h"
#include "platform/Engine.h"
#include "platform/LinuxDevice.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/adsdk/SimulatedAdNetwork.h"
#include "platform/analyticsdk/JsonLinesAnalytics.h"
#include "platform/ui/Button.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;
using platform::Key;

// The peak resident set so far (VmHWM), in MB.
double peakRssMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

struct Launch {
    std::unique_ptr<platform::Engine> engine;
    platform::LinuxDevice* device = nullptr;
    platform::adsdk::SimulatedAdNetwork* ads = nullptr;
};

Launch launch(const std::string& dataDir) {
    scenes::resetProcessState();  // a relaunch starts like a fresh process
    Launch l;
    l.engine = std::make_unique<platform::Engine>();
    auto& s = l.engine->services();
    s.prefs = platform::SqlitePreferenceStore::open(dataDir);
    auto device = std::make_unique<platform::LinuxDevice>();
    device->setNetworkMode(platform::NetworkMode::Online);
    l.device = device.get();
    s.device = std::move(device);
    platform::adsdk::SimulatedAdConfig config;
    config.autoCompleteSeconds = 1.0;  // nobody presses an ad's close button here
    auto ads = std::make_unique<platform::adsdk::SimulatedAdNetwork>(config);
    l.ads = ads.get();
    s.ads = std::move(ads);
    s.analytics = platform::analyticsdk::JsonLinesAnalytics::open(dataDir);
    l.engine->setBuildList(scenes::buildList());
    app::installAutopilotSwitch(*l.engine, false);
    l.engine->loadFirstScene(scenes::kMainMenu);
    return l;
}

struct Figures {
    double rssAtHour = 0;
    double rssAtEnd = 0;
    long relaunches = 0;
    long presses = 0;
    std::map<int, long> framesInScene;
};

// The random player. Runs `hours` of game time (frames of 1/60 s, whatever the time scale).
Figures soak(const std::string& dataDir, double hours, unsigned seed) {
    platform::log::setConsole(false);
    platform::log::openFile(dataDir);
    std::mt19937 rng(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
    const Key keys[] = {Key::Escape, Key::Enter, Key::Space, Key::Up, Key::Down, Key::Left, Key::Right,
                        Key::W,      Key::A,     Key::S,     Key::D,  Key::R,    Key::P,    Key::Tab};
    const platform::adsdk::FillMode fills[] = {
        platform::adsdk::FillMode::Fill, platform::adsdk::FillMode::NoFill,
        platform::adsdk::FillMode::FailToShow, platform::adsdk::FillMode::Slow};

    Figures f;
    Launch game = launch(dataDir);
    const double step = 1.0 / 60.0;
    const long frames = static_cast<long>(hours * 3600 / step);
    const long hourFrames = static_cast<long>(3600 / step);
    std::vector<Key> held;
    bool autopilot = false;
    for (long n = 1; n <= frames; ++n) {
        if (game.engine->quitRequested()) {
            game.engine->shutdown();
            game = Launch{};
            game = launch(dataDir);
            held.clear();
            autopilot = false;
            ++f.relaunches;
        }
        platform::Engine& e = *game.engine;
        if (n % 30 == 0) {
            // In a mission the player mostly rides (the autopilot gets there), so presses come less often.
            const bool riding = e.activeScene() && e.activeScene()->buildIndex == scenes::kGameplay;
            double what = std::uniform_real_distribution<>(riding ? 0.3 : 0, 1)(rng);
            if (what < 0.45 && (!riding || chance(0.2))) {
                std::vector<platform::ui::Button*> buttons;
                for (platform::GameObject* o : e.allObjects()) {
                    if (!o->activeInHierarchy()) continue;
                    if (auto* b = o->getComponent<platform::ui::Button>(); b && b->interactable)
                        buttons.push_back(b);
                }
                if (!buttons.empty()) {
                    buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng)]->press();
                    ++f.presses;
                }
            } else if (what < 0.75) {
                Key k = keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(rng)];
                if (chance(0.5)) {
                    e.input().downThisFrame.insert(k);
                } else {
                    held.push_back(k);
                    e.input().held.insert(k);
                }
            } else if (what < 0.85) {
                for (Key k : held) e.input().held.erase(k);
                held.clear();
            } else if (what < 0.93) {
                autopilot = !autopilot;
                app::setAutopilot(e, autopilot);
            } else if (what < 0.97) {
                game.device->setNetworkMode(chance(0.5) ? platform::NetworkMode::Online
                                                        : platform::NetworkMode::Offline);
            } else {
                game.ads->config().fill = fills[std::uniform_int_distribution<size_t>(0, 3)(rng)];
            }
        }
        e.frame(step);
        ++f.framesInScene[e.activeScene() ? e.activeScene()->buildIndex : -1];
        if (n == hourFrames) f.rssAtHour = peakRssMb();
        if (n % hourFrames == 0) {
            std::printf("soak: %ld h of game time, peak RSS %.1f MB, %ld relaunches\n", n / hourFrames,
                        peakRssMb(), f.relaunches);
            std::fflush(stdout);
        }
    }
    game.engine->shutdown();
    game = Launch{};
    f.rssAtEnd = peakRssMb();
    if (f.rssAtHour == 0) f.rssAtHour = f.rssAtEnd;
    return f;
}

std::string integrityCheck(const fs::path& db) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return "cannot open";
    }
    std::string result;
    sqlite3_exec(
        h, "PRAGMA integrity_check",
        [](void* out, int, char** cols, char**) {
            *static_cast<std::string*>(out) += cols[0] ? cols[0] : "NULL";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(h);
    return result;
}

// How many analytics lines in the data dir (the file and its rotated predecessor) carry `text`.
long countEvents(const fs::path& dataDir, const std::string& text) {
    long n = 0;
    for (const char* name : {"analytics.jsonl.1", "analytics.jsonl"}) {
        std::ifstream in(dataDir / name);
        for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    }
    return n;
}

int countSanitizerReports(const fs::path& stderrFile) {
    std::ifstream in(stderrFile);
    int reports = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
            line.find("ERROR: LeakSanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos)
            ++reports;
    }
    return reports;
}

}  // namespace

int main(int argc, char** argv) {
    double hours = 10;
    unsigned seed = 1;
    std::string dataDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--hours") {
            hours = std::atof(argv[i + 1]);
        } else if (opt == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (opt == "--data-dir") {
            dataDir = argv[i + 1];
        } else {
            std::fprintf(stderr, "pillion_soak: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (!(hours > 0)) {
        std::fprintf(stderr, "pillion_soak: --hours needs a positive number\n");
        return 2;
    }
    if (dataDir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "pillion-soak-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return 1;
        dataDir = tmpl;
    }
    fs::create_directories(dataDir);
    const fs::path stderrFile = fs::path(dataDir) / "soak.stderr";
    std::printf("soak: %.2f h of game time, seed %u, data dir %s\n", hours, seed, dataDir.c_str());
    std::fflush(stdout);

    pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        std::FILE* err = std::freopen(stderrFile.c_str(), "w", stderr);
        if (!err) _exit(3);
        Figures f = soak(dataDir, hours, seed);
        std::printf("peak RSS at 1 h: %.1f MB\npeak RSS at %.2f h: %.1f MB\nRSS growth: %.1f %%\n",
                    f.rssAtHour, hours, f.rssAtEnd, 100.0 * (f.rssAtEnd - f.rssAtHour) / f.rssAtHour);
        std::printf("relaunches: %ld\nbutton presses: %ld\nframes by scene:", f.relaunches, f.presses);
        for (auto [scene, frames] : f.framesInScene) std::printf(" %d:%ld", scene, frames);
        std::printf("\n");
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const bool crashed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    if (crashed) {
        std::printf("child ended with %s %d\n", WIFSIGNALED(status) ? "signal" : "status",
                    WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
    const fs::path dir(dataDir);
    std::printf("missions started: %ld, completed: %ld, failed: %ld\n",
                countEvents(dir, "GamePlay:levelStart:"), countEvents(dir, "LevelComplete:levelNumber:"),
                countEvents(dir, "LevelFail:levelNumber:"));
    std::printf("crashes: %d\nsanitizer reports: %d\nprefs.db integrity_check: %s\n", crashed ? 1 : 0,
                countSanitizerReports(stderrFile), integrityCheck(fs::path(dataDir) / "prefs.db").c_str());
    return crashed ? 1 : 0;
}
