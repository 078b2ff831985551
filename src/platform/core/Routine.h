#pragma once
// Routines: C++20 coroutines that wait a frame, some game seconds or a condition between steps.
//
//   Routine Blink() {
//       while (true) { Toggle(); co_await WaitSeconds(0.5f); }
//   }
//   StartCoroutine(Blink());
//
// A routine belongs to the component that started it and is destroyed with it. Waiting is in
// game time: with a time scale of 0 no routine advances.
#include <coroutine>
#include <functional>
#include <string>
#include <utility>
#include <memory>
#include <vector>

struct RoutineWait {
    enum class Kind { None, Frame, Seconds, Until };
    Kind kind = Kind::None;
    float until = 0;     // game time for Seconds
    long afterFrame = 0;  // frame number for Frame
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // Resumes until the next wait; returns false once the routine has finished.
    bool Step() {
        if (Done()) return false;
        handle_.resume();
        return !handle_.done();
    }
    RoutineWait& Wait() { return handle_.promise().wait; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. Each records in the promise what the scheduler must wait for.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

class Component;

// Identifies a started routine so that it can be stopped.
struct RoutineHandle {
    unsigned long id = 0;
    explicit operator bool() const { return id != 0; }
};

// The App's list of running routines and timed calls.
class Scheduler {
public:
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    bool Running(const RoutineHandle& handle) const;

    void Invoke(Component& owner, std::function<void()> fn, float dueTime, std::string name);
    void CancelInvoke(const Component& owner, const std::string& name);
    bool IsInvoking(const Component& owner, const std::string& name) const;

    // Runs due timed calls and resumes routines whose wait is over.
    void Tick(float gameTime, long frame);
    std::size_t RoutineCount() const { return routines_.size(); }

private:
    struct Entry {
        unsigned long id;
        std::weak_ptr<Component> owner;
        const Component* ownerKey;
        std::shared_ptr<Routine> routine;
        bool stopped = false;
    };
    struct TimedCall {
        std::weak_ptr<Component> owner;
        const Component* ownerKey;
        float due;
        unsigned long order;
        std::function<void()> fn;
        std::string name;
        bool cancelled = false;
    };
    static bool Ready(RoutineWait& w, float gameTime, long frame);
    static bool OwnerLive(const std::weak_ptr<Component>& owner);

    std::vector<Entry> routines_;
    std::vector<TimedCall> calls_;
    unsigned long nextId_ = 1;
    unsigned long nextOrder_ = 1;
};
