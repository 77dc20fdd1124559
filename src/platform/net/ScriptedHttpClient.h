// ScriptedHttpClient: an HTTP client whose answers a test writes down, for component tests that need exact
// control over timing and failures. Every request is recorded; answers arrive in poll(), after the number of
// polls the reply asks for. Integration tests use the real client against a local server instead.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace platform::net {

class ScriptedHttpClient : public HttpClient {
public:
    struct Reply {
        long status = 200;
        std::string body;
        std::string transferError;  // non-empty: the transfer fails (no connection, timeout ...)
        int polls = 1;              // answered in the n-th poll after the request; 0 never answers

        static Reply ok(std::string body) { return {200, std::move(body), {}, 1}; }
        static Reply statusOnly(long status) { return {status, {}, {}, 1}; }
        static Reply failure(std::string why) { return {0, {}, std::move(why), 1}; }
    };

    // The reply for every request to `url` that finds no queued reply.
    void answer(const std::string& url, Reply reply) { standing[url] = std::move(reply); }
    // A one-time reply for the next request to `url`, used before the standing one.
    void queue(const std::string& url, Reply reply) { queued[url].push_back(std::move(reply)); }

    void poll() override;
    int inFlight() const override { return static_cast<int>(pending.size()); }

    // URLs requested so far, in order. A refused URL (not http or https) never gets here.
    std::vector<std::string> requests;
    // How many of `requests` asked for `url`.
    int count(const std::string& url) const;

protected:
    void start(const HttpRequestRef& request) override;

private:
    struct Pending {
        HttpRequestRef request;
        Reply reply;
        int pollsLeft;
    };
    std::map<std::string, Reply> standing;
    std::map<std::string, std::deque<Reply>> queued;
    std::vector<Pending> pending;
};

}  // namespace platform::net
