/*
 * Carries a GET request from its URL to one finished response. send() creates the shared request
 * and either refuses the URL or hands it to start(); the raw result is then turned into a response
 * by complete(), or by settle() and decoded() when a client decodes elsewhere. Refusals also go
 * through complete(), so a caller may get back a request that is already done.
 */
#include "platform/HttpClient.h"

#include <cassert>
#include <chrono>

#include "platform/net/ImageCodec.h"
#include "platform/net/Url.h"

namespace platform {

void HttpRequest::finish(HttpResponse response) {
    assert(!done && "an HTTP request finishes once");
    if (done) return;
    // Stored before done is set, since response() counts as valid once isDone() is true.
    result = std::move(response);
    done = true;
}

HttpRequestRef HttpClient::getText(const std::string& url, HttpLimits limits) {
    return send(HttpRequest::Kind::Text, url, limits);
}

HttpRequestRef HttpClient::getImage(const std::string& url, HttpLimits limits) {
    return send(HttpRequest::Kind::Image, url, limits);
}

HttpRequestRef HttpClient::send(HttpRequest::Kind kind, const std::string& url, HttpLimits limits) {
    auto request = std::make_shared<HttpRequest>(kind, url, limits);
    // Addresses come from a server's catalogue: anything but http or https (file:, ftp:, a bare path) is
    // refused here, before any transfer exists.
    if (!net::isHttpUrl(url)) {
        complete(request, 0, {}, "refused URL \"" + url + "\": only http and https are fetched");
        return request;
    }
    start(request);
    return request;
}

void HttpClient::waitForAnswers(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (inFlight() > 0) {
        // Whole milliseconds, rounded toward zero: with 0.9 ms left the count is 0 and the wait
        // ends.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        waitForActivity(static_cast<int>(left));
        poll();
    }
}

void HttpClient::start(const HttpRequestRef& request) {
    complete(request, 0, {}, "no network: the null HTTP client answers nothing");
}

void HttpClient::complete(const HttpRequestRef& request, long status, std::string body,
                          const std::string& transferError) {
    if (!settle(request, status, body, transferError))
        request->finish(decoded(status, std::move(body), request->limits));
}

// The order of the tests decides the verdict: a 404 whose body is over the cap becomes a network
// error, not an HTTP error, though responseCode still reads 404. A body of exactly maxBodyBytes
// passes.
bool HttpClient::settle(const HttpRequestRef& request, long status, std::string& body,
                        const std::string& transferError) {
    HttpResponse r;
    r.responseCode = status;
    if (!transferError.empty()) {
        r.isNetworkError = true;
        r.error = transferError;
    } else if (body.size() > request->limits.maxBodyBytes) {
        r.isNetworkError = true;
        r.error = "response body exceeds " + std::to_string(request->limits.maxBodyBytes) + " bytes";
    } else if (status >= 400) {
        r.isHttpError = true;
        r.error = "HTTP " + std::to_string(status);
        r.text = std::move(body);
    } else if (request->kind == HttpRequest::Kind::Image) {
        // Nothing has moved from body on this path, so the caller can still hand it to decoded().
        return false;
    } else {
        r.text = std::move(body);
    }
    request->finish(std::move(r));
    return true;
}

HttpResponse HttpClient::decoded(long status, std::string body, const HttpLimits& limits) {
    HttpResponse r;
    r.responseCode = status;
    std::string why;
    r.texture = net::decodeImage(body, limits.maxImageSide, why, limits.fitImageSide);
    if (!r.texture) {
        // A picture that fails to decode counts as a network error even with status 200.
        r.isNetworkError = true;
        r.error = why;
        r.text = std::move(body);
    }
    return r;
}

}  // namespace platform
