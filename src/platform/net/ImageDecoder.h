// ImageDecoder: decodes downloaded pictures on one background thread, so that a frame never waits for a
// large icon to inflate. The main thread hands over an answered image request with its body; the decoded
// response comes back through finished(), which the main thread calls once per frame (from poll()) and which
// finishes the requests there. The thread starts with the first picture and ends with the decoder.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HttpClient.h"

namespace platform::net {

class ImageDecoder {
public:
    // Makes the response of one image answer; runs on the decoder's thread.
    using Decode = std::function<HttpResponse(long status, std::string body, const HttpLimits& limits)>;
    // Called on the decoder's thread after each picture, to wake a main thread blocked elsewhere.
    using Wake = std::function<void()>;

    ImageDecoder(Decode decode, Wake wake);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Main thread: queues the body of an answered image request.
    void push(HttpRequestRef request, long status, std::string body);
    // Main thread: finishes the requests whose pictures are decoded; returns how many.
    int finishDecoded();
    // Pictures handed over and not yet finished.
    int pending() const { return handedOver; }
    // Main thread: blocks up to `milliseconds` until a picture is decoded (at once if one is).
    void waitForDecoded(int milliseconds);

private:
    struct Job {
        HttpRequestRef request;
        long status;
        std::string body;
    };
    void work();

    Decode decode;
    Wake wake;
    int handedOver = 0;  // main thread only
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    std::vector<std::pair<HttpRequestRef, HttpResponse>> done;
    bool stopping = false;
    std::thread thread;
};

}  // namespace platform::net
