// promo_bomb: what a hostile promo catalogue costs the game. A local server (a child process on 127.0.0.1)
// offers a catalogue of N active records, each with its own address for a side x side icon; the game's main
// menu runs headless with the real HTTP client, paced at 60 frames a second of wall time, opens the
// more-games panel once the catalogue is in, and measures its longest frame. Each run is a process of its
// own, so its peak resident memory is its own: one run against an empty catalogue, one against the bomb.
//
//   promo_bomb [--records N] [--side PX] [--seconds S]     (defaults: 11000 records, 1024 px, 8 s)
//
// Prints both runs and the difference; exits 1 when the bomb costs more than 40 MB of peak RSS over the
// empty catalogue or stalls a frame past 50 ms. Release build, cores kept free:
//   taskset -c 0,1 build/release/bench/promo_bomb
#include <httplib.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/ImageCodec.h"
#include "platform/ui/UiEvents.h"
#include "promo/ServerIconAD.h"
#include "scenes/PromoObjects.h"
#include "scenes/Scenes.h"

extern char** environ;

namespace {

constexpr double kRssBoundMb = 40;
constexpr double kFrameBoundMs = 50;

// An icon that compresses as a real one does: smooth colour with some grain.
std::string iconPng(int side) {
    platform::ui::Pixels p;
    p.width = p.height = side;
    p.rgba.resize(static_cast<size_t>(side) * side * 4);
    std::mt19937 noise(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* px = &p.rgba[(static_cast<size_t>(y) * side + x) * 4];
            px[0] = static_cast<std::uint8_t>(x * 255 / side + (noise() & 7));
            px[1] = static_cast<std::uint8_t>(y * 255 / side + (noise() & 7));
            px[2] = static_cast<std::uint8_t>((x + y) * 127 / side);
            px[3] = 255;
        }
    return platform::net::encodePng(p);
}

// The server process: prints its port on `portPipe`, then serves until killed.
[[noreturn]] void serve(int portPipe, int records, int side) {
    httplib::Server server;
    int port = server.bind_to_any_port("127.0.0.1");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::string bomb = "[";
    for (int i = 0; i < records; ++i)
        bomb += (i ? "," : "") + std::string(R"({"bundle_id":"b)") + std::to_string(i) +
                R"(","active":true,"image_link":")" + base + "/i/" + std::to_string(i) + ".png\"}";
    bomb += "]";
    const std::string png = iconPng(side);
    server.Get("/empty.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("[]", "application/json");
    });
    server.Get("/bomb.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bomb, "application/json");
    });
    server.Get(R"(/i/(\d+)\.png)",
               [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    std::string line =
        std::to_string(port) + " " + std::to_string(bomb.size()) + " " + std::to_string(png.size()) + "\n";
    if (write(portPipe, line.data(), line.size()) < 0) _exit(1);
    close(portPipe);
    server.listen_after_bind();
    _exit(0);
}

// One measured run, in this process: the main menu against `url` for `seconds` of wall time.
int measure(const std::string& url, double seconds) {
    platform::log::setConsole(false);
    platform::settings::set(scenes::kPromoUrlKey, url);
    platform::Engine engine;
    engine.services().http = std::make_unique<platform::net::CurlHttpClient>();
    engine.setBuildList(scenes::buildList());
    engine.loadFirstScene(scenes::kMainMenu);

    using Clock = std::chrono::steady_clock;
    const double step = 1.0 / 60;
    const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
    double longest = 0, total = 0;
    int frames = 0, over = 0;
    bool opened = false;
    auto next = Clock::now();
    const auto end =
        next + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        auto t0 = Clock::now();
        engine.frame(step);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        longest = std::max(longest, ms);
        total += ms;
        over += ms > kFrameBoundMs;
        ++frames;
        ServerIconAD* service = ServerIconAD::serverAdInstance.get();
        if (!opened && service && service->adsFetched) opened = platform::ui::clickByName("MoreGamesClicked");
        next += frameLength;
        std::this_thread::sleep_until(next);
    }
    ServerIconAD* service = ServerIconAD::serverAdInstance.get();
    size_t kept = service ? service->fetchedAds.size() : 0, ready = 0;
    if (service)
        for (auto& ad : service->fetchedAds) ready += ad->ready;
    std::printf("%d %.2f %.3f %d %zu %zu %d\n", frames, longest, frames ? total / frames : 0.0, over, kept,
                ready, opened ? 1 : 0);
    return 0;
}

struct Run {
    int frames = 0, over = 0, opened = 0;
    double longestMs = 0, meanMs = 0, peakRssMb = 0;
    size_t kept = 0, ready = 0;
    bool ok = false;
};

Run spawnMeasure(const std::string& url, double seconds) {
    Run r;
    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string secs = std::to_string(seconds);
    std::vector<char*> argv = {const_cast<char*>("promo_bomb"), const_cast<char*>("--measure"),
                               const_cast<char*>(url.c_str()), secs.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return r;
    }
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.peakRssMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(text.c_str(), "%d %lf %lf %d %zu %zu %d", &r.frames, &r.longestMs, &r.meanMs, &r.over,
                       &r.kept, &r.ready, &r.opened) == 7;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) return measure(argv[2], std::atof(argv[3]));
    int records = 11000, side = 1024;
    double seconds = 8;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--records") == 0)
            records = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--side") == 0)
            side = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
    }

    int portPipe[2];
    if (pipe(portPipe) != 0) return 2;
    pid_t server = fork();
    if (server == 0) {
        close(portPipe[0]);
        serve(portPipe[1], records, side);
    }
    close(portPipe[1]);
    char line[128] = {};
    ssize_t n = read(portPipe[0], line, sizeof line - 1);
    close(portPipe[0]);
    int port = 0;
    size_t catalogueBytes = 0, iconBytes = 0;
    if (n <= 0 || std::sscanf(line, "%d %zu %zu", &port, &catalogueBytes, &iconBytes) != 3 || port <= 0) {
        std::fprintf(stderr, "promo_bomb: the server did not start\n");
        return 2;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::printf("catalogue: %d active records, %zu bytes; icons %d x %d px, %zu bytes each; %.0f s a run\n",
                records, catalogueBytes, side, side, iconBytes, seconds);

    Run empty = spawnMeasure(base + "/empty.json", seconds);
    Run bomb = spawnMeasure(base + "/bomb.json", seconds);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (!empty.ok || !bomb.ok) {
        std::fprintf(stderr, "promo_bomb: a measured run failed\n");
        return 2;
    }

    std::printf("%-16s %8s %12s %10s %12s %6s %6s\n", "catalogue", "frames", "longest ms", "mean ms",
                "peak RSS MB", "kept", "icons");
    for (auto [name, r] : {std::pair{"empty", &empty}, std::pair{"bomb", &bomb}})
        std::printf("%-16s %8d %12.2f %10.3f %12.1f %6zu %6zu\n", name, r->frames, r->longestMs, r->meanMs,
                    r->peakRssMb, r->kept, r->ready);
    double extra = bomb.peakRssMb - empty.peakRssMb;
    bool rssOk = extra <= kRssBoundMb, frameOk = bomb.longestMs <= kFrameBoundMs;
    std::printf("peak RSS over the empty catalogue: %.1f MB (bound %.0f MB) %s\n", extra, kRssBoundMb,
                rssOk ? "ok" : "OVER");
    std::printf("longest frame with the bomb: %.2f ms (bound %.0f ms) %s\n", bomb.longestMs, kFrameBoundMs,
                frameOk ? "ok" : "OVER");
    return rssOk && frameOk ? 0 : 1;
}
