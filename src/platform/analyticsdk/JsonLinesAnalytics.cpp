#include "platform/analyticsdk/JsonLinesAnalytics.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <utility>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform::analyticsdk {

// Posts flushed batches from a thread of its own, so a slow endpoint never holds up a frame. A batch that
// fails is dropped; the first failure of a run of them is handed to the main thread to log (the developer log
// is not written from other threads).
class BatchUploader {
public:
    explicit BatchUploader(std::string url) : url(std::move(url)), worker([this] { run(); }) {}

    ~BatchUploader() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        worker.join();
    }

    void post(std::string body) {
        {
            std::lock_guard lock(mutex);
            if (queue.size() >= kMaxQueued)
                queue.pop_front();  // an endpoint that never answers costs no memory
            queue.push_back(std::move(body));
        }
        wake.notify_all();
    }

    // Waits until the queue is empty or `limit` passes.
    void drain(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        idle.wait_for(lock, limit, [this] { return queue.empty() && !busy; });
    }

    // A failure to log, once; empty if none.
    std::string takeReport() {
        std::lock_guard lock(mutex);
        return std::exchange(report, {});
    }

private:
    static constexpr size_t kMaxQueued = 64;

    void run() {
        for (;;) {
            std::string body;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (queue.empty()) return;
                body = std::move(queue.front());
                queue.pop_front();
                busy = true;
            }
            std::string error = send(body);
            {
                std::lock_guard lock(mutex);
                if (!error.empty() && !failing) report = "Analytics upload to " + url + " failed: " + error;
                failing = !error.empty();
                busy = false;
            }
            idle.notify_all();
        }
    }

    std::string send(const std::string& body) {
        CURL* curl = curl_easy_init();
        if (!curl) return "no HTTP handle";
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-ndjson");
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(
            curl, CURLOPT_WRITEFUNCTION,
            +[](char*, size_t size, size_t count, void*) -> size_t { return size * count; });
        CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        if (code != CURLE_OK) return curl_easy_strerror(code);
        if (status >= 400) return "HTTP status " + std::to_string(status);
        return {};
    }

    const std::string url;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::string> queue;
    bool stopping = false;
    bool busy = false;
    bool failing = false;
    std::string report;
    std::thread worker;  // last: starts once everything above exists
};

class JsonLinesAnalytics::Record {
public:
    explicit Record(const char* kind) { json["kind"] = kind; }
    nlohmann::ordered_json json;
};

namespace {

std::string newSessionId() {
    std::random_device device;
    std::mt19937_64 gen(
        (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                  static_cast<unsigned long long>(gen()));
    return text;
}

// ISO 8601 in UTC with milliseconds, and the same instant in Unix milliseconds.
std::pair<std::string, long long> wallClock() {
    auto now = std::chrono::system_clock::now();
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms % 1000));
    return {text, ms};
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, std::string uploadUrl, Clock clk)
    : filePath(std::move(path)),
      clock(clk ? std::move(clk) : [] { return std::chrono::steady_clock::now(); }) {
    lastFlush = clock();
    if (!uploadUrl.empty()) uploader = std::make_unique<BatchUploader>(std::move(uploadUrl));
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    flush();
    uploader.reset();
    if (fd >= 0) ::close(fd);
}

std::unique_ptr<JsonLinesAnalytics> JsonLinesAnalytics::open(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);  // a failure shows at the first flush
    return std::make_unique<JsonLinesAnalytics>((std::filesystem::path(dataDir) / "analytics.jsonl").string(),
                                                settings::getString("analytics.uploadUrl", ""));
}

void JsonLinesAnalytics::initialize() {
    if (sessionOpen) return;
    session = newSessionId();
    sessionOpen = true;
    seq = 0;
    emit(Record("initialize"));
}

void JsonLinesAnalytics::designEvent(const std::string& eventId) {
    Record r("design");
    r.json["id"] = eventId;
    emit(std::move(r));
}

void JsonLinesAnalytics::designEvent(const std::string& eventId, float value) {
    Record r("design");
    r.json["id"] = eventId;
    r.json["value"] = value;
    emit(std::move(r));
}

void JsonLinesAnalytics::progressionEvent(ProgressionStatus status, const std::string& progression01,
                                          const std::string& progression02, int score) {
    Record r("progression");
    r.json["status"] = toString(status);
    r.json["progression01"] = progression01;
    r.json["progression02"] = progression02;
    r.json["score"] = score;
    emit(std::move(r));
}

void JsonLinesAnalytics::adEvent(AdAction action, AdType type, const std::string& adNetwork,
                                 const std::string& placement) {
    Record r("ad");
    r.json["action"] = toString(action);
    r.json["type"] = toString(type);
    r.json["ad_network"] = adNetwork;
    r.json["placement"] = placement;
    emit(std::move(r));
}

void JsonLinesAnalytics::endSession() {
    if (!sessionOpen) return;
    emit(Record("end_session"));
    sessionOpen = false;
    flush();
}

void JsonLinesAnalytics::emit(Record record) {
    if (!sessionOpen) return;  // not initialised: dropped
    auto [iso, ms] = wallClock();
    nlohmann::ordered_json line = {{"time", iso}, {"unix_ms", ms}, {"session", session}, {"seq", seq++}};
    line.update(record.json);
    // Invalid UTF-8 in a game string is replaced rather than allowed to throw through the frame loop.
    pending.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void JsonLinesAnalytics::update() {
    if (clock() - lastFlush >= std::chrono::seconds(1)) flush();
    logUploadFailure();
}

void JsonLinesAnalytics::shutdown() {
    flush();
    if (uploader) uploader->drain(std::chrono::seconds(3));
    logUploadFailure();
}

void JsonLinesAnalytics::logUploadFailure() {
    if (!uploader) return;
    if (std::string report = uploader->takeReport(); !report.empty()) log::info(report);
}

void JsonLinesAnalytics::reportFailure(const std::string& what) {
    if (!failed)
        log::info("Analytics: cannot " + what + " " + filePath + " (" + std::strerror(errno) +
                  "); events are dropped");
    failed = true;
}

bool JsonLinesAnalytics::ensureOpen() {
    if (fd >= 0) return true;
    fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) reportFailure("open");
    return fd >= 0;
}

void JsonLinesAnalytics::flush() {
    lastFlush = clock();
    if (pending.empty()) return;
    std::string batch;
    for (auto& l : pending) batch += l;
    pending.clear();
    if (ensureOpen()) {
        // One write per batch: a kill between flushes leaves whole lines. A short or failed write (full disk)
        // is cut back off, so the file never holds half a line.
        off_t before = ::lseek(fd, 0, SEEK_END);
        ssize_t written = ::write(fd, batch.data(), batch.size());
        if (written != static_cast<ssize_t>(batch.size())) {
            if (written >= 0) errno = ENOSPC;
            reportFailure("write");
            if (before >= 0 && ::ftruncate(fd, before) != 0)
                failed = true;  // already said; nothing else to try
        } else {
            failed = false;
        }
    }
    if (uploader) uploader->post(std::move(batch));
}

}  // namespace platform::analyticsdk
