// promo-server: serves a folder over HTTP on 127.0.0.1, for the game's promo catalogue and icons.
//
//   promo-server [--port N] [--port-file FILE] [--exit-with-parent] [--verbose] FOLDER
//
// Binds the chosen port (0 or none: a free one), prints the port on the first line of stdout and, if asked,
// writes it to FILE. In .json files the text ${BASE} is replaced by this server's address
// ("http://127.0.0.1:PORT"), so a catalogue can point at icons on the same server whatever port it got.
// Only files inside FOLDER are served; anything else is 404. With --exit-with-parent the server stops when
// the process that started it ends (scripts/play: it goes away with the game).
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

httplib::Server* running = nullptr;

void stopOnSignal(int) {
    if (running) running->stop();
}

std::string contentType(const fs::path& p) {
    std::string ext = p.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    if (ext == ".txt") return "text/plain";
    return "application/octet-stream";
}

// The file under `root` that `target` names, or empty when it names nothing there (.., links out, folders).
fs::path resolve(const fs::path& root, const std::string& target) {
    std::error_code ec;
    fs::path candidate = fs::weakly_canonical(root / fs::path(target).relative_path(), ec);
    if (ec) return {};
    auto [r, c] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
    if (r != root.end()) return {};
    if (!fs::is_regular_file(candidate, ec)) return {};
    return candidate;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string folder, portFile;
    bool withParent = false, verbose = false;
    CLI::App cli{"Serves a folder on 127.0.0.1 (the promo catalogue and its icons)."};
    cli.add_option("--port", port, "port to listen on (0: a free one)")->check(CLI::Range(0, 65535));
    cli.add_option("--port-file", portFile, "also write the port to this file");
    cli.add_flag("--exit-with-parent", withParent, "stop when the starting process ends");
    cli.add_flag("--verbose", verbose, "log each request to stderr");
    cli.add_option("folder", folder, "folder to serve")->required()->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);

    pid_t parent = getppid();
    if (withParent) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) return 0;  // the parent was already gone
    }

    const fs::path root = fs::canonical(folder);
    httplib::Server server;
    std::string base;
    server.Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
        fs::path file = resolve(root, req.matches[1].str());
        if (verbose) std::fprintf(stderr, "promo-server: GET %s\n", req.path.c_str());
        if (file.empty()) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        std::string content = body.str();
        if (file.extension() == ".json") content = replaceAll(content, "${BASE}", base);
        res.set_content(content, contentType(file).c_str());
    });

    int bound = port > 0 ? (server.bind_to_port("127.0.0.1", port) ? port : -1)
                         : server.bind_to_any_port("127.0.0.1");
    if (bound <= 0) {
        std::fprintf(stderr, "promo-server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    base = "http://127.0.0.1:" + std::to_string(bound);
    std::printf("%d\n", bound);
    std::fflush(stdout);
    if (!portFile.empty()) {
        std::string tmp = portFile + ".tmp";
        std::ofstream(tmp) << bound << "\n";
        fs::rename(tmp, portFile);  // whoever waits for the file sees it whole
    }

    running = &server;
    signal(SIGTERM, stopOnSignal);
    signal(SIGINT, stopOnSignal);
    signal(SIGPIPE, SIG_IGN);
    server.listen_after_bind();
    return 0;
}
