// Services: the engine services game code reaches, owned by the running engine. Each slot holds a working
// default (in-memory stores, recording device, recording mixer, do-nothing network and ad SDK, recording
// analytics); app/ plugs in the real implementations and tests install doubles.
#pragma once

#include <memory>

#include "platform/AdNetwork.h"
#include "platform/AnalyticsService.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/FileStore.h"
#include "platform/HttpClient.h"
#include "platform/PreferenceStore.h"

namespace platform {

struct Services {
    Services();
    ~Services();
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<FileStore> files;  // the game's own small files beside the preferences
    std::unique_ptr<Device> device;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<AnalyticsService> analytics;
};

// The running engine's services.
Services& services();

}  // namespace platform
