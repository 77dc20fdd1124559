// AnalyticsService: the analytics SDK (design, progression and ad events; initialise; end session).
// The full interface and the JSON-lines sink live with the analytics SDK code (platform/analyticsdk).
#pragma once

namespace platform {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Called once per frame by the engine (buffer flushing).
    virtual void update() {}
    // Called when the application quits.
    virtual void shutdown() {}
};

}  // namespace platform
