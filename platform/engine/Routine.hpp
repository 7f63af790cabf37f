#pragma once
// Timed routines: C++20 coroutines owned by a host component. Starting one runs its first
// step at once, up to its first co_await; later steps resume in the routine phase of a frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Ref.hpp"

// An object a routine works on: the world ends the routine once the object is gone.
struct RoutineTie {
    Ref<Object> what;
    bool (*gone)(Object*) = nullptr;
};

struct WaitRequest {
    enum class Kind { None, NextFrame, Scaled, Unscaled, Until };
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitRequest request;
        std::exception_ptr exception;
        std::vector<RoutineTie> ties;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_{};
};

// Names one started routine; stays valid (and reports not running) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct RoutineAwaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}

// Waits the given seconds of scaled game time (a time scale of 0 holds it).
struct Wait : detail::RoutineAwaitBase {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { h.promise().request = {WaitRequest::Kind::Scaled, seconds, {}}; }
};

// Waits the given seconds of real time, whatever the time scale.
struct WaitUnscaled : detail::RoutineAwaitBase {
    double seconds;
    explicit WaitUnscaled(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { h.promise().request = {WaitRequest::Kind::Unscaled, seconds, {}}; }
};

// Resumes in the next frame.
struct NextFrame : detail::RoutineAwaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().request = {WaitRequest::Kind::NextFrame, 0, {}}; }
};

// Resumes in the first later frame in which the predicate holds.
struct WaitUntil : detail::RoutineAwaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h) const { h.promise().request = {WaitRequest::Kind::Until, 0, predicate}; }
};

// Ties the routine to an object it works on (its hero, the unit it strikes): from here on the
// world ends the routine, as it ends one whose host is destroyed, before any later step once the
// object is gone. It does not wait: the routine goes on at once.
template <class T>
struct TieTo {
    RoutineTie tie;
    explicit TieTo(T* object) {
        tie.what = Ref<Object>(static_cast<Object*>(object));
        tie.gone = [](Object* o) { return !o || static_cast<T*>(o)->destroyPending(); };
    }
    explicit TieTo(const Ref<T>& object) : TieTo(object.get()) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const {
        h.promise().ties.push_back(tie);
        return false;
    }
    void await_resume() const noexcept {}
};
