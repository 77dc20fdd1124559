// CurlHttpClient: the real HTTP client, on libcurl's multi interface. Nothing blocks: start() queues a
// transfer, poll() (once per frame, from the engine) advances every transfer as far as its sockets allow and
// finishes the requests that are done. Name resolution runs on curl's resolver threads and pictures decode on
// the ImageDecoder's thread (their requests finish in a later poll()); everything else runs on the main
// thread.
//
// Each transfer: http and https only (redirects too), at most 5 redirects, 10 s to connect, 30 s in all, the
// body cut off at the request's cap (compressed answers are capped after decompression).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/HttpClient.h"
#include "platform/net/ImageDecoder.h"

namespace platform::net {

class CurlHttpClient : public HttpClient {
public:
    struct Config {
        long connectTimeoutMs = 10'000;
        long totalTimeoutMs = 30'000;
        long maxRedirects = 5;
        std::string userAgent = "Pillion/0.1";
    };

    CurlHttpClient();
    explicit CurlHttpClient(Config config);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void poll() override;
    // Transfers running and pictures still decoding.
    int inFlight() const override { return static_cast<int>(transfers.size()) + decoder->pending(); }
    void waitForActivity(int milliseconds) override;

    struct Transfer;  // one running transfer (defined in the .cpp)

protected:
    void start(const HttpRequestRef& request) override;

private:
    void finishTransfer(void* easy, int curlCode);

    Config cfg;
    void* multi = nullptr;                                 // CURLM*, kept out of this header
    std::map<void*, std::unique_ptr<Transfer>> transfers;  // by CURL* easy handle
    std::unique_ptr<ImageDecoder> decoder;                 // wakes `multi`: goes before it
};

}  // namespace platform::net
