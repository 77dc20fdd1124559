#include "platform/Sequence.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace platform {

void Sequence::promise_type::unhandled_exception() {
    // Nothing may throw through the frame loop: an exception escaping a sequence is a programming error.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fatal: exception escaped a timed sequence: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "fatal: unknown exception escaped a timed sequence\n");
    }
    std::abort();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle) handle.destroy();
}

}  // namespace platform
