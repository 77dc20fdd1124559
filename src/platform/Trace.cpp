/*
 * Holds one process-wide sink in a function-local static, so setSink() works even during static
 * initialization of other units.
 */
#include "platform/Trace.h"

namespace platform::trace {

namespace {
Sink& sink() {
    static Sink s;
    return s;
}
}  // namespace

void setSink(Sink s) {
    sink() = std::move(s);
}
bool enabled() {
    return static_cast<bool>(sink());
}
void emit(const std::string& kind, const std::string& text) {
    if (sink()) sink()(kind, text);
}

}  // namespace platform::trace
