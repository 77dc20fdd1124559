// LocalHttpServer: a cpp-httplib server on 127.0.0.1 with a free port, running on its own thread for the
// length of a test, with per-path hit counters. And pump(): headless frames paced for real network answers.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/HttpClient.h"

namespace nettest {

class LocalHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // The port is taken at once, so URLs can be written before start().
    LocalHttpServer() : port(server.bind_to_any_port("127.0.0.1")) {}
    ~LocalHttpServer() { stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Routes are added before start().
    void on(const std::string& path, Handler handler) {
        server.Get(path, [this, path, handler](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++counts[path];
            }
            handler(req, res);
        });
    }
    void text(const std::string& path, int status, const std::string& body,
              const std::string& type = "application/json") {
        on(path, [status, body, type](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, type.c_str());
        });
    }
    void bytes(const std::string& path, const std::string& body, const std::string& type = "image/png") {
        text(path, 200, body, type);
    }

    void start() {
        ASSERT_GT(port, 0) << "cannot bind a port on 127.0.0.1";
        thread = std::thread([this] { server.listen_after_bind(); });
        // listen_after_bind has no readiness signal in this version: wait until the server accepts.
        for (int i = 0; i < 200 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void stop() {
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = counts.find(path);
        return it == counts.end() ? 0 : it->second;
    }

private:
    httplib::Server server;

public:
    const int port;

private:
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, int> counts;
};

// Runs headless frames until `done` holds or `gameSeconds` of frame time pass. After each frame, transfers in
// flight are driven to their answers (up to 2 s of wall time) before the next frame: game time stands still
// while the local server answers, so timings measured in game time do not depend on the machine's load.
inline bool pump(platform::Engine& engine, const std::function<bool()>& done, double gameSeconds) {
    platform::HttpClient& http = *engine.services().http;
    int frames = static_cast<int>(gameSeconds / engine.config().fixedFrameTime + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (done && done()) return true;
        engine.frame(engine.config().fixedFrameTime);
        http.waitForAnswers(2.0);
    }
    return done ? done() : true;
}

}  // namespace nettest
