/*
 * Runs coroutine routines and delayed calls on behalf of components. A routine runs inside Start
 * up to its first wait; from then on Step tests its wait with Due and hands it to Resume when that
 * is over, then runs the delayed calls. Ended routines and cancelled calls stay in their vectors
 * as empty entries until Step sweeps them, so the loops over them are not disturbed. The routines_
 * and invokes_ counters on an owner rise and fall with its entries.
 */
#include "host/scheduler.h"

#include <algorithm>

#include "host/component.h"
#include "host/debug_log.h"
#include "host/game_object.h"
#include "host/time.h"

namespace tabby {
namespace {
// The clocks are sums of frame times; a wait of 0.5 s at 50 frames per second must not come
// a frame late because 25 x 0.02 adds up to 0.49999.
constexpr double kSlack = 1e-6;
}  // namespace

Scheduler::Scheduler() {
    routines_.reserve(64);
    calls_.reserve(64);
    dueCalls_.reserve(64);
}

Scheduler::~Scheduler() {
    for (Slot& slot : routines_) {
        if (slot.handle) slot.handle.destroy();
    }
}

RoutineId Scheduler::Start(Component& owner, Routine routine, const Time& time, DebugLog& log) {
    Routine::Handle handle = routine.Release();
    // An empty routine gets id 0, which no slot carries because nextId_ starts at 1.
    if (!handle) return 0;
    const RoutineId id = nextId_++;
    routines_.push_back({handle, &owner, id, false, false});
    ++owner.routines_;
    // The first stretch runs right here, so the routine may already have finished when its id is
    // returned.
    Resume(routines_.size() - 1, time, log);
    return id;
}

void Scheduler::End(std::size_t index) {
    Slot& slot = routines_[index];
    if (!slot.handle) return;
    // Destroying a coroutine that is still running is undefined behaviour, so a routine that stops
    // itself, directly or through StopAll, is only marked; Resume calls End again afterwards.
    if (slot.resuming) {
        slot.stopRequested = true;  // destroyed once it is back from its resume
        return;
    }
    slot.handle.destroy();
    slot.handle = {};
    --slot.owner->routines_;
    // The slot itself stays, since Step and the stop loops walk by index; Step erases it later.
    holes_ = true;
}

void Scheduler::Stop(RoutineId id) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].id == id) End(i);
    }
}

void Scheduler::StopAll(Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].owner == &owner) End(i);
    }
}

void Scheduler::Invoke(Component& owner, std::string_view name, float seconds, std::function<void()> call,
                       const Time& time) {
    calls_.push_back({&owner, std::string(name), time.time() + seconds, std::move(call)});
    ++owner.invokes_;
}

void Scheduler::CancelInvoke(Component& owner, std::string_view name) {
    for (Call& c : calls_) {
        if (c.owner != &owner || (!name.empty() && c.name != name)) continue;
        // A null owner marks the call as cancelled; RunDueCalls skips and erases it.
        c.owner = nullptr;
        --owner.invokes_;
    }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

void Scheduler::Forget(Component& owner) {
    StopAll(owner);
    CancelInvoke(owner, {});
}

bool Scheduler::Due(const Routine::promise_type& p, const Time& time) const {
    // At most one timed resume per frame: even a wait of 0 seconds begun in frame 7 is not due
    // before frame 8.
    if (time.frameCount() <= p.suspendedFrame) return false;
    switch (p.wait) {
        case WaitKind::GameSeconds: return time.time() + kSlack >= p.startedAt + p.seconds;
        case WaitKind::RealSeconds: return time.unscaledTime() + kSlack >= p.startedAt + p.seconds;
        case WaitKind::Condition: return !p.condition || p.condition();
        case WaitKind::None:
        case WaitKind::Frame: return true;
    }
    return true;
}

void Scheduler::Resume(std::size_t index, const Time& time, DebugLog& log) {
    // Index-based: the routine may start others, which can move the vector.
    Routine::Handle handle = routines_[index].handle;
    routines_[index].resuming = true;
    // Cleared so that no wait from the previous suspension lingers; a suspension that sets none is
    // due in the next frame.
    handle.promise().wait = WaitKind::None;
    handle.resume();
    routines_[index].resuming = false;
    // The promise lives in the coroutine frame, so this reference stays good even if routines_ was
    // reallocated.
    Routine::promise_type& p = handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            log.LogError(std::string("routine: ") + e.what());
        } catch (...) {
            log.LogError("routine: unknown error");
        }
    }
    if (handle.done() || routines_[index].stopRequested) {
        routines_[index].stopRequested = false;
        End(index);
        return;
    }
    // Due adds the wait's seconds to this start, so it must come from the same clock Due compares
    // with.
    p.startedAt = p.wait == WaitKind::RealSeconds ? time.unscaledTime() : time.time();
    p.suspendedFrame = time.frameCount();
}

void Scheduler::Step(const Time& time, DebugLog& log) {
    // Fixed before the loop: routines started during this pass have already run once in Start and
    // are first looked at in the next Step.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!routines_[i].handle || routines_[i].resuming) continue;
        bool due = false;
        try {
            due = Due(routines_[i].handle.promise(), time);
        } catch (const std::exception& e) {
            log.LogError(std::string("routine condition: ") + e.what());
            End(i);
            continue;
        }
        if (due) Resume(i, time, log);
    }
    if (holes_) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Slot& s) { return !s.handle; }),
                        routines_.end());
        holes_ = false;
    }
    RunDueCalls(time, log);
}

void Scheduler::RunDueCalls(const Time& time, DebugLog& log) {
    // Taken out first, in the order they fall due: a call may schedule or cancel others.
    dueCalls_.clear();
    for (Call& c : calls_) {
        if (c.owner == nullptr || time.time() + kSlack < c.due) continue;
        // upper_bound keeps equal times in scheduling order: calls due at 2.0, 1.0 and 1.0 run as
        // second, third, first.
        auto at = std::upper_bound(dueCalls_.begin(), dueCalls_.end(), c.due,
                                   [](double due, const DueCall& d) { return due < d.due; });
        dueCalls_.insert(at, DueCall{c.due, c.owner->gameObject()->Ref(), std::move(c.call)});
        --c.owner->invokes_;
        c.owner = nullptr;
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.owner == nullptr; }),
                 calls_.end());
    for (DueCall& d : dueCalls_) {
        if (!d.object) continue;  // its object went away since
        try {
            d.call();
        } catch (const std::exception& e) {
            log.LogError(std::string("delayed call: ") + e.what());
        } catch (...) {
            log.LogError("delayed call: unknown error");
        }
    }
    dueCalls_.clear();
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Slot& s) { return static_cast<bool>(s.handle); }));
}

}  // namespace tabby
