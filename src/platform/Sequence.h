// Timed sequences: C++20 coroutines that run over several frames on the main thread.
//
// A component starts one with startSequence(fade()); its first step runs at once, inside the caller, up to
// the first co_await. The engine resumes sequences once per frame after the update pass, in the order they
// started. A sequence belongs to the object of the component that started it and ends, without running any
// further step, when that object is destroyed; it keeps running while the object is inactive.
//
// Every wait names its clock:
//   co_await nextFrame();        resumes in the next frame
//   co_await endOfFrame();       resumes at the end of this frame, after every update and late update
//   co_await seconds(s);         s seconds of scaled game time (stands still at time scale 0)
//   co_await realSeconds(s);     s seconds of real time (runs on at time scale 0)
//   co_await until(predicate);   the first frame after this one in which predicate() is true
// A timed wait that follows a timed wait on the same clock starts where the previous one was due, not where
// it was noticed, so chained waits carry their overshoot forward and do not drift.
#pragma once

#include <coroutine>
#include <functional>
#include <optional>

namespace platform {

class Sequence {
public:
    enum class WaitKind { None, NextFrame, EndOfFrame, Scaled, Real, Until };

    struct Wait {
        WaitKind kind = WaitKind::None;
        double seconds = 0;      // duration of a timed wait
        double due = 0;          // clock value at which a timed wait ends (set by the engine)
        long beganInFrame = -1;  // frame in which the wait began; nothing resumes in that same pass
        long beganInPass =
            -1;  // resume-pass serial, so an end-of-frame wait started at end of frame waits a frame
        std::function<bool()> predicate;
    };

    struct promise_type {
        Wait wait;
        std::optional<double> carryScaled;  // due time of the scaled wait that last resumed this sequence
        std::optional<double> carryReal;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over to the engine's scheduler.
    Handle release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    Handle handle;
};

namespace detail {
// Registers the wait on the suspending sequence; implemented by the engine (it knows the clocks and frame).
void beginWait(Sequence::promise_type& promise, Sequence::Wait wait);

struct WaitAwaiter {
    Sequence::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { beginWait(h.promise(), std::move(wait)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

namespace detail {
inline WaitAwaiter makeWait(Sequence::WaitKind kind, double s = 0, std::function<bool()> predicate = {}) {
    WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.seconds = s;
    a.wait.predicate = std::move(predicate);
    return a;
}
}  // namespace detail

inline detail::WaitAwaiter nextFrame() {
    return detail::makeWait(Sequence::WaitKind::NextFrame);
}
inline detail::WaitAwaiter endOfFrame() {
    return detail::makeWait(Sequence::WaitKind::EndOfFrame);
}
inline detail::WaitAwaiter seconds(double s) {
    return detail::makeWait(Sequence::WaitKind::Scaled, s);
}
inline detail::WaitAwaiter realSeconds(double s) {
    return detail::makeWait(Sequence::WaitKind::Real, s);
}
inline detail::WaitAwaiter until(std::function<bool()> predicate) {
    return detail::makeWait(Sequence::WaitKind::Until, 0, std::move(predicate));
}

}  // namespace platform
