// AdNetworkMediation: a placeholder for ad mediation settings; it does nothing.
#pragma once

#include "platform/Component.h"

class AdNetworkMediation : public platform::Component {};
