/*
 * Starts the analytics service before anything is sent to it, then traces and sends one design
 * event.
 */
#include "analytics/AnalyticsStarter.h"

#include "platform/AnalyticsService.h"
#include "platform/Services.h"
#include "platform/Trace.h"

void AnalyticsStarter::start() {
    auto& service = *platform::services().analytics;
    service.initialize();
    platform::trace::emit("event", "eventName");
    service.designEvent("eventName", 50.f);
}
