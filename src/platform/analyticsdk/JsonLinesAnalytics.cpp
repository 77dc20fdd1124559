#include "platform/analyticsdk/JsonLinesAnalytics.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
// fails stays at the head of the queue and is tried again after a pause that grows while the endpoint stays
// down; the queue keeps the newest kMaxQueuedBytes. The first failure of an outage is handed to the main
// thread to log (the developer log is not written from other threads). At quit the thread gets a bounded
// time to send what is queued; what is left goes to the spool file, which the next launch sends first.
class BatchUploader {
public:
    static constexpr size_t kMaxQueuedBytes = 1 << 20;  // also the most the spool file holds

    BatchUploader(std::string url, std::string spoolPath)
        : url(std::move(url)), spoolPath(std::move(spoolPath)) {
        loadSpool();
        worker = std::thread([this] { run(); });
    }

    ~BatchUploader() { finish(std::chrono::milliseconds(0)); }

    void post(std::string body) {
        {
            std::lock_guard lock(mutex);
            push(Batch{std::move(body), false});
        }
        wake.notify_all();
    }

    // Gives the thread until `limit` passes to send what is queued (a request under way is cut off then),
    // stops it and writes what is still unsent to the spool. Returns how many lines were kept there.
    size_t finish(std::chrono::milliseconds limit) {
        if (!worker.joinable()) return 0;
        auto deadline = std::chrono::steady_clock::now() + limit;
        {
            std::unique_lock lock(mutex);
            draining = true;  // no more pauses between tries
            wake.notify_all();
            idle.wait_until(lock, deadline, [this] { return (queue.empty() && !busy) || gaveUp; });
            stopping = true;
        }
        abort = true;
        wake.notify_all();
        worker.join();
        return writeSpool();
    }

    // A line to log, once per outage; empty if none.
    std::string takeReport() {
        std::lock_guard lock(mutex);
        return std::exchange(report, {});
    }

    const std::string& spool() const { return spoolPath; }

private:
    struct Batch {
        std::string body;
        bool fromSpool;  // sent by an earlier launch's quit; the spool file goes once all of these are sent
    };

    void push(Batch batch) {
        queuedBytes += batch.body.size();
        queue.push_back(std::move(batch));
        while (queuedBytes > kMaxQueuedBytes && queue.size() > 1) dropFront();
    }

    void dropFront() {
        queuedBytes -= queue.front().body.size();
        if (queue.front().fromSpool) --spoolBatches;
        queue.pop_front();
    }

    // The spool is read in batches of whole lines; a file someone else made larger is read up to the bound.
    void loadSpool() {
        struct stat st {};
        if (::stat(spoolPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        hadSpool = true;
        int fd = ::open(spoolPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return;
        std::string text(std::min<size_t>(static_cast<size_t>(st.st_size), kMaxQueuedBytes), '\0');
        ssize_t got = ::read(fd, text.data(), text.size());
        ::close(fd);
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
        constexpr size_t kBatchBytes = 64 * 1024;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', std::min(text.size() - 1, at + kBatchBytes));
            end = end == std::string::npos ? text.size() : end + 1;
            push(Batch{text.substr(at, end - at), true});
            ++spoolBatches;
            at = end;
        }
    }

    // Main thread, after the worker stopped: what was not sent replaces the spool (written aside, then
    // renamed, so a kill never leaves half of it).
    size_t writeSpool() {
        std::string text;
        for (const Batch& b : queue) text += b.body;
        if (text.size() > kMaxQueuedBytes) {
            size_t cut = text.find('\n', text.size() - kMaxQueuedBytes);
            text.erase(0, cut == std::string::npos ? text.size() : cut + 1);
        }
        std::error_code ec;
        if (text.empty()) {
            if (hadSpool) std::filesystem::remove(spoolPath, ec);
            return 0;
        }
        const std::string aside = spoolPath + ".tmp";
        int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        if (ok) std::filesystem::rename(aside, spoolPath, ec);
        if (!ok || ec) {
            std::filesystem::remove(aside, ec);
            return 0;
        }
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    void run() {
        auto pause = std::chrono::seconds(2);
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || (!queue.empty() && !gaveUp); });
            if (stopping) return;
            if (failing && !draining) {
                // The endpoint is down: wait before the next try, longer while it stays down.
                wake.wait_for(lock, pause, [this] { return stopping || draining; });
                if (stopping) return;
                pause = std::min(pause * 2, std::chrono::seconds(60));
            }
            Batch batch = std::move(queue.front());
            queuedBytes -= batch.body.size();
            queue.pop_front();
            busy = true;
            lock.unlock();
            std::string error = send(batch.body);
            lock.lock();
            busy = false;
            if (error.empty()) {
                if (failing) report = "Analytics upload to " + url + " works again";
                failing = false;
                pause = std::chrono::seconds(2);
                if (batch.fromSpool && --spoolBatches == 0) {
                    std::error_code ec;
                    std::filesystem::remove(spoolPath, ec);
                }
            } else {
                if (!failing)
                    report = "Analytics upload to " + url + " failed: " + error +
                             "; the events are kept and sent later";
                failing = true;
                gaveUp = draining;  // one more try at quit, not a stream of them
                // Back at the head, unless newer batches filled the queue meanwhile.
                queuedBytes += batch.body.size();
                queue.push_front(std::move(batch));
                while (queuedBytes > kMaxQueuedBytes && queue.size() > 1) dropFront();
            }
            idle.notify_all();
        }
    }

    // One POST; ends early (an empty answer counts as failed) when the quit's time is up.
    std::string send(const std::string& body) {
        CURL* curl = curl_easy_init();
        CURLM* multi = curl_multi_init();
        if (!curl || !multi) {
            curl_easy_cleanup(curl);
            curl_multi_cleanup(multi);
            return "no HTTP handle";
        }
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-ndjson");
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(
            curl, CURLOPT_WRITEFUNCTION,
            +[](char*, size_t size, size_t count, void*) -> size_t { return size * count; });
        curl_multi_add_handle(multi, curl);
        int running = 1;
        std::string error;
        while (running) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                error = "the transfer failed";
                break;
            }
            if (!running) break;
            if (abort) {
                error = "cut off at quit";
                break;
            }
            curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        }
        if (error.empty()) {
            int left = 0;
            CURLMsg* msg = curl_multi_info_read(multi, &left);
            CURLcode code = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_RECV_ERROR;
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            if (code != CURLE_OK) {
                error = curl_easy_strerror(code);
            } else if (status >= 400 || status < 200) {
                error = "HTTP status " + std::to_string(status);
            }
        }
        curl_multi_remove_handle(multi, curl);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        curl_multi_cleanup(multi);
        return error;
    }

    static constexpr long kConnectTimeoutMs = 3000;
    static constexpr long kRequestTimeoutMs = 10000;

    const std::string url;
    const std::string spoolPath;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Batch> queue;
    size_t queuedBytes = 0;
    int spoolBatches = 0;
    bool hadSpool = false;
    bool stopping = false;
    bool draining = false;
    bool busy = false;
    bool failing = false;
    bool gaveUp = false;
    std::atomic<bool> abort{false};
    std::string report;
    std::thread worker;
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
    if (!uploadUrl.empty()) {
        std::filesystem::path spool = std::filesystem::path(filePath).parent_path() / kSpoolName;
        uploader = std::make_unique<BatchUploader>(std::move(uploadUrl), spool.string());
    }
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
    emit(r);
}

void JsonLinesAnalytics::designEvent(const std::string& eventId, float value) {
    Record r("design");
    r.json["id"] = eventId;
    r.json["value"] = value;
    emit(r);
}

void JsonLinesAnalytics::progressionEvent(ProgressionStatus status, const std::string& progression01,
                                          const std::string& progression02, int score) {
    Record r("progression");
    r.json["status"] = toString(status);
    r.json["progression01"] = progression01;
    r.json["progression02"] = progression02;
    r.json["score"] = score;
    emit(r);
}

void JsonLinesAnalytics::adEvent(AdAction action, AdType type, const std::string& adNetwork,
                                 const std::string& placement) {
    Record r("ad");
    r.json["action"] = toString(action);
    r.json["type"] = toString(type);
    r.json["ad_network"] = adNetwork;
    r.json["placement"] = placement;
    emit(r);
}

void JsonLinesAnalytics::endSession() {
    if (!sessionOpen) return;
    emit(Record("end_session"));
    sessionOpen = false;
    flush();
}

void JsonLinesAnalytics::emit(const Record& record) {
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
    if (!uploader) return;
    size_t kept = uploader->finish(kQuitUploadLimit);
    std::string report = uploader->takeReport();
    if (kept > 0) {
        report = (report.empty() ? "Analytics upload" : report) + "; " + std::to_string(kept) +
                 " events not sent are kept in " + uploader->spool() + " for the next launch";
    }
    if (!report.empty()) log::info(report);
}

void JsonLinesAnalytics::logUploadFailure() {
    if (!uploader) return;
    if (std::string report = uploader->takeReport(); !report.empty()) log::info(report);
}

void JsonLinesAnalytics::reportFailure(const std::string& what) {
    reportFailure(what, std::strerror(errno));
}

void JsonLinesAnalytics::reportFailure(const std::string& what, const std::string& why) {
    if (!failed)
        log::info("Analytics: cannot " + what + " " + filePath + " (" + why + "); events are dropped");
    failed = true;
}

bool JsonLinesAnalytics::ensureOpen() {
    if (fd >= 0) return true;
    if (refused) return false;
    // A FIFO or a device under the file's name is never written: a FIFO would block the open until some
    // reader came. O_NONBLOCK makes the open itself return at once whatever it finds.
    struct stat st {};
    if (::stat(filePath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        refused = true;
        reportFailure("use", "not a regular file");
        return false;
    }
    fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        reportFailure("open");
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped in between
        ::close(fd);
        fd = -1;
        refused = true;
        reportFailure("use", "not a regular file");
        return false;
    }
    fileBytes = st.st_size;
    // A run killed in the middle of a write (or an outside editor) may have left half a line: end it, so the
    // next record starts a line of its own.
    // The descriptor we append through cannot read, so a second one looks.
    char last = '\n';
    int reader = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (reader >= 0) {
        if (fileBytes > 0 && ::pread(reader, &last, 1, fileBytes - 1) == 1 && last != '\n')
            unterminated = true;
        ::close(reader);
    }
    return true;
}

void JsonLinesAnalytics::rotateIfFull(size_t incoming) {
    if (fileBytes == 0 || fileBytes + static_cast<off_t>(incoming) <= static_cast<off_t>(kRotateBytes))
        return;
    ::close(fd);
    fd = -1;
    std::error_code ec;
    std::filesystem::rename(filePath, filePath + ".1", ec);  // replaces the older one
    if (ec) log::info("Analytics: cannot rotate " + filePath + " (" + ec.message() + "); appending on");
    ensureOpen();
}

void JsonLinesAnalytics::flush() {
    lastFlush = clock();
    if (pending.empty()) return;
    std::string batch;
    for (auto& l : pending) batch += l;
    pending.clear();
    if (ensureOpen()) {
        rotateIfFull(batch.size());
    }
    if (fd >= 0) {
        std::string local = unterminated ? "\n" + batch : batch;
        // One write per batch: a kill between flushes leaves whole lines. A short or failed write (full disk)
        // is cut back off, so the file never holds half a line.
        off_t before = ::lseek(fd, 0, SEEK_END);
        ssize_t written = ::write(fd, local.data(), local.size());
        if (written != static_cast<ssize_t>(local.size())) {
            if (written >= 0) errno = ENOSPC;
            reportFailure("write");
            if (before >= 0 && ::ftruncate(fd, before) != 0)
                failed = true;  // already said; nothing else to try
        } else {
            failed = false;
            unterminated = false;
            fileBytes = before + written;
        }
    }
    if (uploader) uploader->post(std::move(batch));
}

}  // namespace platform::analyticsdk
