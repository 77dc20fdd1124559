/*
 * Constructs the set with all seven pointers already filled, so a caller can use any slot before
 * something else has been put in it.
 */
#include "platform/Services.h"

namespace platform {

Services::Services()
    : prefs(std::make_unique<MemoryPreferenceStore>()),
      files(std::make_unique<MemoryFileStore>()),
      device(std::make_unique<RecordingDevice>()),
      audio(std::make_unique<RecordingAudio>()),
      http(std::make_unique<HttpClient>()),
      ads(std::make_unique<AdNetwork>()),
      analytics(std::make_unique<RecordingAnalytics>()) {}

Services::~Services() = default;

}  // namespace platform
