/*
 * Carries image jobs from the main thread to one worker and the responses back. push() queues a
 * job and starts the worker if there is none, work() decodes it and files the response in `done`,
 * and finishDecoded() finishes those requests on the caller's thread. One mutex guards both queues
 * and the stop flag, and one condition variable signals every change to them.
 */
#include "platform/net/ImageDecoder.h"

#include <chrono>

namespace platform::net {

ImageDecoder::ImageDecoder(Decode decode, Wake wake) : decode(std::move(decode)), wake(std::move(wake)) {}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
}

void ImageDecoder::push(HttpRequestRef request, long status, std::string body) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back({std::move(request), status, std::move(body)});
        if (!thread.joinable()) thread = std::thread([this] { work(); });
    }
    ++handedOver;
    changed.notify_all();
}

int ImageDecoder::finishDecoded() {
    std::vector<std::pair<HttpRequestRef, HttpResponse>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ready.swap(done);
    }
    // Runs without the lock, so the worker can go on filing results and code reached from finish()
    // may call push() without a deadlock.
    for (auto& [request, response] : ready) request->finish(std::move(response));
    handedOver -= static_cast<int>(ready.size());
    return static_cast<int>(ready.size());
}

void ImageDecoder::waitForDecoded(int milliseconds) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return !done.empty(); });
}

void ImageDecoder::work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !jobs.empty(); });
        // Stopping comes before the queue: jobs still waiting at destruction are dropped
        // undecoded.
        if (stopping) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        // Only the request's constant limits are read here; it is finished on the main thread.
        HttpResponse response = decode(job.status, std::move(job.body), job.request->limits);
        lock.lock();
        done.emplace_back(std::move(job.request), std::move(response));
        changed.notify_all();
        // The callback runs unlocked, so it may itself take the mutex through this class.
        lock.unlock();
        if (wake) wake();
        lock.lock();
    }
}

}  // namespace platform::net
