// AnalyticsService: the analytics SDK the game's facade reports to (design, progression and ad events,
// initialise, end session), and RecordingAnalytics, the double that keeps every call for tests.
// The real JSON-lines sink lives in platform/analyticsdk.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { FailedShow, RewardReceived };
enum class AdType { RewardedVideo };

// Stable lower-case names, as the sink writes them ("start", "failed_show", "rewarded_video").
const char* toString(ProgressionStatus status);
const char* toString(AdAction action);
const char* toString(AdType type);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Starts (or, when called again, keeps) the session; events sent before the first call are dropped.
    virtual void initialize() {}
    virtual void designEvent(const std::string& /*eventId*/) {}
    virtual void designEvent(const std::string& /*eventId*/, float /*value*/) {}
    virtual void progressionEvent(ProgressionStatus /*status*/, const std::string& /*progression01*/,
                                  const std::string& /*progression02*/, int /*score*/) {}
    virtual void adEvent(AdAction /*action*/, AdType /*type*/, const std::string& /*adNetwork*/,
                         const std::string& /*placement*/) {}
    virtual void endSession() {}
    // Called once per frame by the engine (buffer flushing).
    virtual void update() {}
    // Called when the application quits.
    virtual void shutdown() {}
};

// One recorded call. kind: "initialize", "design", "progression", "ad" or "end_session". For design events
// `id` is the identifier and `value` is set only by the with-value form; the other fields are in `fields`
// under the names the sink uses ("status", "progression01", "progression02", "score", "action", "type",
// "ad_network", "placement").
struct AnalyticsEvent {
    std::string kind;
    std::string id;
    bool hasValue = false;
    float value = 0;
    std::map<std::string, std::string> fields;
};

// Records every call in order, before or after initialise alike, so tests see exactly what the game sent.
class RecordingAnalytics : public AnalyticsService {
public:
    void initialize() override;
    void designEvent(const std::string& eventId) override;
    void designEvent(const std::string& eventId, float value) override;
    void progressionEvent(ProgressionStatus status, const std::string& progression01,
                          const std::string& progression02, int score) override;
    void adEvent(AdAction action, AdType type, const std::string& adNetwork,
                 const std::string& placement) override;
    void endSession() override;

    // Identifiers of the design events, in order.
    std::vector<std::string> designIds() const;
    // Recorded kinds, in order ("progression", "design", ...).
    std::vector<std::string> kinds() const;
    void clear() { events.clear(); }

    std::vector<AnalyticsEvent> events;
    int initializeCount = 0;
};

}  // namespace platform
