// HttpClient: GET requests for text and images. Transfers run in the background; they finish on the main
// thread between frames, inside poll(), which the engine calls once per frame. A sequence waits for one with
//     auto request = services().http->getText(url);
//     co_await platform::finished(request);   // resumes in the first frame after the answer arrived
//
// Contents: limits, the response, the request handle, the client, the awaitable.
//
// The base class is the null client that every engine starts with: it answers each request with a network
// error. app/ installs the libcurl client (platform/net/CurlHttpClient.h); tests use it against a local
// server or the scripted client (platform/net/ScriptedHttpClient.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/Sequence.h"
#include "platform/ui/Picture.h"

namespace platform {

// Caps on what one request may bring home; an answer over a cap is a network error for that request.
struct HttpLimits {
    std::size_t maxBodyBytes = 1u << 20;
    int maxImageSide = 1024;  // image requests: decoded width and height, pixels
    // Image requests: a picture with a side over this is scaled down by a whole factor until it fits (0:
    // kept as it came). For pictures shown small, so memory follows what is seen, not what was sent.
    int fitImageSide = 0;
};

inline constexpr HttpLimits kTextLimits{1u << 20, 0};
inline constexpr HttpLimits kImageLimits{4u << 20, 1024};

struct HttpResponse {
    // No usable answer: the URL was refused (only http and https), no connection, a timeout, too many
    // redirects, a body over its cap, or an image that does not decode.
    bool isNetworkError = false;
    // The server answered with a status of 400 or above.
    bool isHttpError = false;
    // Final status after redirects; 0 when no answer came.
    long responseCode = 0;
    // What went wrong, in one line; empty on success.
    std::string error;
    // The body as received (text requests; for image requests only when it did not decode).
    std::string text;
    // Image requests: the decoded picture, RGBA rows top to bottom; null unless the answer decoded.
    std::shared_ptr<const ui::Pixels> texture;
};

class HttpRequest {
public:
    enum class Kind { Text, Image };

    HttpRequest(Kind kind, std::string url, HttpLimits limits)
        : kind(kind), url(std::move(url)), limits(limits) {}

    const Kind kind;
    const std::string url;
    const HttpLimits limits;

    bool isDone() const { return done; }
    // Valid once isDone().
    const HttpResponse& response() const { return result; }

    // Clients only: records the answer; a request finishes once.
    void finish(HttpResponse response);

private:
    bool done = false;
    HttpResponse result;
};

using HttpRequestRef = std::shared_ptr<HttpRequest>;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    HttpRequestRef getText(const std::string& url, HttpLimits limits = kTextLimits);
    HttpRequestRef getImage(const std::string& url, HttpLimits limits = kImageLimits);

    // Called once per frame by the engine: advances transfers and finishes the requests that are answered.
    virtual void poll() {}
    // Requests started and not yet finished.
    virtual int inFlight() const { return 0; }
    // Blocks up to `milliseconds` until a transfer has something to do.
    virtual void waitForActivity(int milliseconds) { (void)milliseconds; }
    // While requests are in flight, blocks up to `seconds` of wall time, finishing each that is answered
    // (as poll() does), and returns as soon as none is left; with none in flight it returns at once. A
    // headless run calls it after every frame with the frame's length, so game time never runs ahead of
    // real answers, and runs without network traffic stay as fast as before.
    void waitForAnswers(double seconds);

protected:
    // Starts a request whose URL is http or https. The null client answers at once with a network error.
    virtual void start(const HttpRequestRef& request);

    // For clients: turns a finished transfer into the response (status flags, the body cap, image decoding)
    // and finishes the request. `transferError` is empty when the transfer itself succeeded.
    static void complete(const HttpRequestRef& request, long status, std::string body,
                         const std::string& transferError);
    // complete() in two halves, for clients that decode images away from the main thread. settle() finishes
    // every answer but a good one to an image request, which it leaves in `body` and returns false for; then
    // decoded() (safe on any thread) makes that answer's response, for request->finish() on the main thread.
    static bool settle(const HttpRequestRef& request, long status, std::string& body,
                       const std::string& transferError);
    static HttpResponse decoded(long status, std::string body, const HttpLimits& limits);

private:
    HttpRequestRef send(HttpRequest::Kind kind, const std::string& url, HttpLimits limits);
};

// Awaitable: resumes the sequence in the first frame after `request` finished.
inline detail::WaitAwaiter finished(HttpRequestRef request) {
    return until([request = std::move(request)] { return request->isDone(); });
}

}  // namespace platform
