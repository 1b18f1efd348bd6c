#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning `Routine`
// that suspends with co_await on one of the waits below; it is started on a component with
// Component::StartCoroutine, runs at once up to its first wait, and is resumed by the frame
// loop in the "timed routines" step once its wait is over (never in the frame it suspended).
//
//     Routine Manager::DelayHint() {
//         co_await WaitForSeconds{0.3f};   // game clock: held while the time scale is 0
//         co_await NextFrame{};
//         co_await WaitUntil{[this] { return ready; }};
//     }

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "host/coroutine.h"

namespace tabby {

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Condition };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;              // length of a seconds wait
        double startedAt = 0;            // clock reading when the wait began
        std::int64_t suspendedFrame = 0; // frame in which the routine suspended
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler, which destroys it when it ends or stops.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Common part of the waits: records what the routine waits for in its promise.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
};

// Resume once this many seconds have passed on a clock.
template <WaitKind Clock>
struct SecondsWait : detail::WaitBase {
    float seconds = 0;
    explicit SecondsWait(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Clock;
        h.promise().seconds = seconds;
    }
};
// Game clock: scaled by the time scale, held while it is 0.
using WaitForSeconds = SecondsWait<WaitKind::GameSeconds>;
// Real time, whatever the time scale.
using WaitForSecondsRealtime = SecondsWait<WaitKind::RealSeconds>;

// Resume in the first later frame in which the condition holds (checked once per frame).
struct WaitUntil : detail::WaitBase {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Condition;
        h.promise().condition = std::move(condition);
    }
};

using RoutineId = std::uint64_t;

}  // namespace tabby
