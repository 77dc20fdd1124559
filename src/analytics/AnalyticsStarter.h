// AnalyticsStarter: a scene component that, when it first starts, initialises the analytics service and sends
// the design event "eventName" with the value 50. Nothing else.
#pragma once

#include "platform/Component.h"

class AnalyticsStarter : public platform::Component {
public:
    void start() override;
};
