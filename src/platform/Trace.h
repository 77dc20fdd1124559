// Trace: the --trace stream. Analytics events, developer-log lines and scene switches are emitted here with a
// kind; the app prints them with the game time when --trace is on. Costs nothing when no sink is set.
#pragma once

#include <functional>
#include <string>

namespace platform::trace {

using Sink = std::function<void(const std::string& kind, const std::string& text)>;
void setSink(Sink sink);
bool enabled();
void emit(const std::string& kind, const std::string& text);

}  // namespace platform::trace
