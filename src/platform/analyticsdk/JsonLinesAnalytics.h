// JsonLinesAnalytics: the real analytics service. Every event becomes one JSON object on its own line of
// analytics.jsonl in the data dir:
//   {"time":"2026-12-29T23:50:52.123Z","unix_ms":...,"session":"9f...","seq":3,"kind":"design","id":"A:b:1"}
// with the kind's fields ("value"; "status", "progression01", "progression02", "score"; "action", "type",
// "ad_network", "placement"). Lines are buffered and appended at least once a second of real time, at
// endSession and at quit, each flush in one write, so a killed game loses at most its last second.
//
// Events before initialize() are dropped; a repeated initialize() keeps the session. A file that cannot be
// opened or written (full disk, read-only dir) never stops the game: one log line, and the events are
// dropped; a FIFO or device under its name is refused without being opened. A last line left unended by an
// earlier run is ended before the first append. Past 10 MB the file moves to analytics.jsonl.1 (replacing
// the older one) and a new one starts.
//
// Optionally each flushed batch is also POSTed (application/x-ndjson) to an upload URL from a background
// thread; off unless "analytics.uploadUrl" is set. A failed upload is kept and tried again later (one log
// line per outage). Quitting gives the uploads at most kQuitUploadLimit in all; what is still unsent then
// goes to analytics.spool beside the file (at most 1 MB, the newest events), which the next launch sends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnalyticsService.h"

namespace platform::analyticsdk {

class BatchUploader;

class JsonLinesAnalytics : public AnalyticsService {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Appends to `filePath`. `uploadUrl` empty: no upload. `clock` decides when a flush is due (real time).
    explicit JsonLinesAnalytics(std::string filePath, std::string uploadUrl = "", Clock clock = {});
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    // The sink of a run: analytics.jsonl in `dataDir`, upload URL from the "analytics.uploadUrl" setting.
    static std::unique_ptr<JsonLinesAnalytics> open(const std::string& dataDir);

    void initialize() override;
    void designEvent(const std::string& eventId) override;
    void designEvent(const std::string& eventId, float value) override;
    void progressionEvent(ProgressionStatus status, const std::string& progression01,
                          const std::string& progression02, int score) override;
    void adEvent(AdAction action, AdType type, const std::string& adNetwork,
                 const std::string& placement) override;
    void endSession() override;
    // Flushes when a second of real time has passed since the last flush.
    void update() override;
    // Flushes and gives the uploads under way kQuitUploadLimit at most; the rest goes to the spool.
    void shutdown() override;

    static constexpr const char* kSpoolName = "analytics.spool";
    static constexpr std::chrono::milliseconds kQuitUploadLimit{2000};
    static constexpr size_t kRotateBytes = 10u << 20;

    // Appends the buffered lines now.
    void flush();
    bool initialized() const { return sessionOpen; }
    const std::string& sessionId() const { return session; }
    const std::string& path() const { return filePath; }
    // Lines waiting for the next flush.
    size_t buffered() const { return pending.size(); }

private:
    class Record;
    void emit(const Record& record);
    bool ensureOpen();
    // Moves a full file to .1 before `incoming` bytes would take it past kRotateBytes.
    void rotateIfFull(size_t incoming);
    void reportFailure(const std::string& what);
    void reportFailure(const std::string& what, const std::string& why);
    void logUploadFailure();

    std::string filePath;
    Clock clock;
    std::unique_ptr<BatchUploader> uploader;
    std::string session;
    bool sessionOpen = false;
    long seq = 0;
    std::vector<std::string> pending;
    std::chrono::steady_clock::time_point lastFlush;
    int fd = -1;
    off_t fileBytes = 0;        // size of the file behind fd
    bool unterminated = false;  // the file ends in half a line; the next write ends it first
    bool refused = false;       // not a regular file: never opened
    bool failed = false;        // the file could not be opened or written; said once
    bool openTried = false;
};

}  // namespace platform::analyticsdk
