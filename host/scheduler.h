#pragma once
// Timed routines and delayed calls of all components, resumed in the frame loop's
// "timed routines" step.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/game_object.h"
#include "host/routine.h"

namespace tabby {

class Component;
class Time;
class DebugLog;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineId Start(Component& owner, Routine routine, const Time& time, DebugLog& log);
    void Stop(RoutineId id);
    void StopAll(Component& owner);

    void Invoke(Component& owner, std::string_view name, float seconds, std::function<void()> call, const Time& time);
    void CancelInvoke(Component& owner, std::string_view name);  // empty name: all of them
    bool IsInvoking(const Component& owner, std::string_view name) const;
    // Both routines and delayed calls of a component that goes away.
    void Forget(Component& owner);

    // Resumes the routines whose wait is over and runs the delayed calls that are due.
    void Step(const Time& time, DebugLog& log);

    std::size_t routineCount() const;

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        RoutineId id = 0;
        bool resuming = false;
        bool stopRequested = false;
    };
    struct Call {
        Component* owner = nullptr;
        std::string name;
        double due = 0;
        std::function<void()> call;
    };
    struct DueCall {
        double due = 0;
        ObjectRef object;
        std::function<void()> call;
    };
    bool Due(const Routine::promise_type& p, const Time& time) const;
    // Runs the routine up to its next wait; ends it when it finished, failed or was stopped.
    void Resume(std::size_t index, const Time& time, DebugLog& log);
    void End(std::size_t index);
    void RunDueCalls(const Time& time, DebugLog& log);

    std::vector<Slot> routines_;
    std::vector<Call> calls_;
    std::vector<DueCall> dueCalls_;
    RoutineId nextId_ = 1;
    bool holes_ = false;
};

}  // namespace tabby
