/*
 * Runs HTTP requests on one curl multi handle. start() sets up an easy handle and files its
 * Transfer under it; poll() moves the transfers on, collects those that ended and passes each to
 * finishTransfer(), which either settles the request or gives its body to the image decoder.
 * Decoded pictures are finished at the top of a later poll(), so poll() has to keep being called
 * even when no transfer is left.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace platform::net {

namespace {
// curl_global_init is not thread-safe and must run once per process, before the first handle.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// curl holds raw pointers to this object and to `errorText` while the transfer runs, so it lives
// on the heap at a fixed address and must outlive its easy handle.
struct CurlHttpClient::Transfer {
    HttpRequestRef request;
    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {
size_t writeBody(char* data, size_t size, size_t count, void* context) {
    auto* t = static_cast<CurlHttpClient::Transfer*>(context);
    size_t n = size * count;
    // A chunk that would pass the cap is dropped whole: with a cap of 1000 and 900 bytes stored,
    // 200 more make 1100, so the body stays at 900. Reaching the cap exactly is allowed.
    if (t->body.size() + n > t->request->limits.maxBodyBytes) {
        t->overCap = true;
        return 0;  // curl aborts the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}
}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Config{}) {}

CurlHttpClient::CurlHttpClient(Config config) : cfg(std::move(config)) {
    initCurlOnce();
    multi = curl_multi_init();
    // Called from the decoder's thread; curl_multi_wakeup may be used from another thread, and it
    // ends a curl_multi_poll in progress.
    decoder = std::make_unique<ImageDecoder>(&HttpClient::decoded, [m = multi] {
        if (m) curl_multi_wakeup(static_cast<CURLM*>(m));
    });
}

CurlHttpClient::~CurlHttpClient() {
    decoder.reset();  // its thread wakes `multi`: it ends first
    auto* m = static_cast<CURLM*>(multi);
    for (auto& [easy, t] : transfers) {
        // An easy handle has to leave the multi handle before it is cleaned up, and the multi
        // handle goes last.
        curl_multi_remove_handle(m, t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers.clear();
    curl_multi_cleanup(m);
}

void CurlHttpClient::start(const HttpRequestRef& request) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->easy = curl_easy_init();
    // A request that cannot start is completed with status 0 right here, inside start(), and never
    // enters `transfers`.
    if (!t->easy || !multi) {
        complete(request, 0, {}, "cannot create a transfer");
        if (t->easy) curl_easy_cleanup(t->easy);
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, cfg.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, cfg.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, cfg.totalTimeoutMs);
    // Keeps curl from using signals for timeouts, which is unsafe in a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, cfg.userAgent.c_str());
    // Refuses a body early when the server announces its size; writeBody enforces the cap when it
    // does not.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->limits.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    if (CURLMcode rc = curl_multi_add_handle(static_cast<CURLM*>(multi), e); rc != CURLM_OK) {
        complete(request, 0, {}, std::string("cannot start the transfer: ") + curl_multi_strerror(rc));
        curl_easy_cleanup(e);
        return;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to curl stay
    // valid.
    transfers.emplace(e, std::move(t));
}

void CurlHttpClient::poll() {
    decoder->finishDecoded();
    if (transfers.empty()) return;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);
    // Collect first: finishing a request may run nothing here, but removing handles while reading messages
    // is only safe once the message queue is drained.
    std::vector<std::pair<void*, int>> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left))
        if (msg->msg == CURLMSG_DONE) done.push_back({msg->easy_handle, static_cast<int>(msg->data.result)});
    for (auto& [easy, code] : done) finishTransfer(easy, code);
}

void CurlHttpClient::finishTransfer(void* easy, int curlCode) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    // Taken out of the map first, so the transfer no longer counts as in flight when the request
    // is settled.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi), t->easy);

    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    auto code = static_cast<CURLcode>(curlCode);
    // Checked first because an abort by writeBody reaches here as a plain write error, which would
    // hide the real reason.
    if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        error = "response body exceeds " + std::to_string(t->request->limits.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        // Only transport failures set an error; a 404 arrives as CURLE_OK with its status and an
        // empty error.
        error = t->errorText[0] ? std::string(t->errorText) : std::string(curl_easy_strerror(code));
    }
    curl_easy_cleanup(t->easy);
    // When settle() returns false the request is not finished yet: it moves to the decoder
    // together with its body.
    if (!settle(t->request, status, t->body, error))
        decoder->push(std::move(t->request), status, std::move(t->body));
}

// With transfers running it sleeps on their sockets, and a decoded picture can still end the wait
// through the wakeup. With none, it waits on the decoder, or returns at once if that is idle too.
void CurlHttpClient::waitForActivity(int milliseconds) {
    if (milliseconds <= 0) return;
    if (transfers.empty()) {
        if (decoder->pending() > 0) decoder->waitForDecoded(milliseconds);
        return;
    }
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(multi), nullptr, 0, milliseconds, &ready);
}

}  // namespace platform::net
