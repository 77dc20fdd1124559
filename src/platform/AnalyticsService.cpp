/*
 * Turns analytics calls into AnalyticsEvent records appended to one list, which designIds and
 * kinds read back in call order. Enum arguments become text through the toString overloads and a
 * score becomes a string in fields, while a design value stays a float.
 */
#include "platform/AnalyticsService.h"

namespace platform {

namespace {
AnalyticsEvent event(std::string kind, std::string id = {}) {
    AnalyticsEvent e;
    e.kind = std::move(kind);
    e.id = std::move(id);
    return e;
}
}  // namespace

const char* toString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int. Without a
    // default case, a compiler can warn when a new enumerator is left out of the switch.
    return "unknown";
}

const char* toString(AdAction action) {
    switch (action) {
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
    }
    return "unknown";
}

const char* toString(AdType type) {
    switch (type) {
        case AdType::RewardedVideo:
            return "rewarded_video";
    }
    return "unknown";
}

void RecordingAnalytics::initialize() {
    // Repeated calls count too, and clear() empties the events but leaves this count as it is.
    ++initializeCount;
    events.push_back(event("initialize"));
}

void RecordingAnalytics::designEvent(const std::string& eventId) {
    events.push_back(event("design", eventId));
}

void RecordingAnalytics::designEvent(const std::string& eventId, float value) {
    AnalyticsEvent e = event("design", eventId);
    // The flag tells a reported value of 0 from no value, as value is 0 in both cases.
    e.hasValue = true;
    e.value = value;
    events.push_back(std::move(e));
}

void RecordingAnalytics::progressionEvent(ProgressionStatus status, const std::string& progression01,
                                          const std::string& progression02, int score) {
    AnalyticsEvent e = event("progression");
    e.fields = {{"status", toString(status)},
                {"progression01", progression01},
                {"progression02", progression02},
                {"score", std::to_string(score)}};
    events.push_back(std::move(e));
}

void RecordingAnalytics::adEvent(AdAction action, AdType type, const std::string& adNetwork,
                                 const std::string& placement) {
    AnalyticsEvent e = event("ad");
    e.fields = {{"action", toString(action)},
                {"type", toString(type)},
                {"ad_network", adNetwork},
                {"placement", placement}};
    events.push_back(std::move(e));
}

void RecordingAnalytics::endSession() {
    events.push_back(event("end_session"));
}

// Both forms of designEvent contribute, and an identifier sent twice appears twice.
std::vector<std::string> RecordingAnalytics::designIds() const {
    std::vector<std::string> ids;
    for (const auto& e : events)
        if (e.kind == "design") ids.push_back(e.id);
    return ids;
}

std::vector<std::string> RecordingAnalytics::kinds() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
}

}  // namespace platform
