/*
 * Plays back prepared answers instead of using a network. start() picks a reply, the queued ones
 * first, then the standing one, then a resolve failure, and poll() completes the request once its
 * count of polls has run out.
 */
#include "platform/net/ScriptedHttpClient.h"

#include <algorithm>

namespace platform::net {

void ScriptedHttpClient::start(const HttpRequestRef& request) {
    requests.push_back(request->url);
    Reply reply = Reply::failure("Cannot resolve destination host");
    if (auto q = queued.find(request->url); q != queued.end() && !q->second.empty()) {
        reply = std::move(q->second.front());
        q->second.pop_front();
    } else if (auto s = standing.find(request->url); s != standing.end()) {
        reply = s->second;
    }
    pending.push_back({request, reply, reply.polls});
}

void ScriptedHttpClient::poll() {
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
        // With polls = 2 the first poll leaves 1 and the second makes it due. A count of 0 is
        // never touched, so that request stays in flight.
        if (it->pollsLeft > 0 && --it->pollsLeft == 0) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Completed after the loop, because a request started from a completion appends to `pending`
    // and would invalidate the iterator.
    for (auto& p : due) complete(p.request, p.reply.status, std::move(p.reply.body), p.reply.transferError);
}

int ScriptedHttpClient::count(const std::string& url) const {
    return static_cast<int>(std::count(requests.begin(), requests.end(), url));
}

}  // namespace platform::net
