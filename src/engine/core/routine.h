#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace bw {

class Clock;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

using RoutineId = std::uint64_t;

// A deferred routine: a C++20 coroutine owned by a component. Write it as a member function
// returning Routine and take parameters by value; capturing lambdas must not be coroutines.
// A routine that throws ends there; its component logs one error line.
class Routine {
  public:
    struct promise_type {
        const Clock* clock = nullptr;  // of the engine that runs it, set as it starts
        WaitKind wait = WaitKind::None;
        double untilTime = 0.0;
        long afterFrame = 0;
        std::function<bool()> condition;
        long suspendFrame = -1;
        WaitKind suspendPhase = WaitKind::None;
        std::exception_ptr error;  // what the body threw; its owner logs it, the routine ends

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept
        : handle_(std::exchange(o.handle_, {})),
          id_(o.id_),
          cancelled_(o.cancelled_),
          running_(o.running_) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
            id_ = o.id_;
            cancelled_ = o.cancelled_;
            running_ = o.running_;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    promise_type& promise() const { return handle_.promise(); }
    void resume() { handle_.resume(); }
    Handle handle() const { return handle_; }
    RoutineId id() const { return id_; }
    void setId(RoutineId id) { id_ = id; }
    // A routine stopped while it runs is removed once it has suspended.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    bool running() const { return running_; }
    void setRunning(bool running) { running_ = running; }

  private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
    RoutineId id_ = 0;
    bool cancelled_ = false;
    bool running_ = false;
};

// Awaitables. They read their engine's clock when they suspend.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Always waits at least one frame: a co_await that completes at once on an awaiter that owns
// a std::function trips a g++ 12 bug that destroys the temporary twice.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds seconds(float s) {
    return {s};
}
inline WaitNextFrame nextFrame() {
    return {};
}
inline WaitEndOfFrame endOfFrame() {
    return {};
}
inline WaitUntil waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace bw
