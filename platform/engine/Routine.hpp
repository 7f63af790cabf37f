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
    // Runs when this tie is what ends the routine, while the routine's locals still stand (a
    // hold given back, the camera returned). Not run when the routine ends any other way.
    std::function<void()> onGone;
};

struct WaitRequest {
    enum class Kind { None, NextFrame, Scaled, Unscaled, Until };
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> predicate;
};

// A routine may await another (`co_await Step(...)`): the sub-routine's first step runs at once,
// inside the caller's, and the caller goes on in the step in which the sub-routine ends. The pair
// stays one started routine: it ends with the caller's host and ties (and a sub-routine's own
// ties end it too while it runs); a throw in the sub-routine goes on up through the caller.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitRequest request;
        std::exception_ptr exception;
        std::vector<RoutineTie> ties;
        // The routine awaiting this one, and the outermost one (itself when started alone).
        Handle caller{};
        promise_type* root = this;
        // The sub-routine this one awaits; on the outermost, the innermost frame to resume.
        Handle awaiting{};
        Handle current{};

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalStep {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (!p.caller) return std::noop_coroutine();
                p.root->current = p.caller;
                return p.caller;
            }
            void await_resume() const noexcept {}
        };
        FinalStep final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { exception = std::current_exception(); }
        // Where a wait of any frame of the routine is noted: the outermost frame.
        void Request(WaitRequest r) { root->request = std::move(r); }
        // The frame the world resumes next.
        Handle Next() { return current ? current : Handle::from_promise(*this); }
    };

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

    // Awaiting a sub-routine (see above). Its frame lives until the caller goes on.
    struct Awaiter {
        Handle sub;
        bool await_ready() const noexcept { return !sub || sub.done(); }
        std::coroutine_handle<> await_suspend(Handle caller) noexcept {
            promise_type& c = caller.promise();
            promise_type& s = sub.promise();
            s.caller = caller;
            s.root = c.root;
            c.awaiting = sub;
            c.root->current = sub;
            return sub;
        }
        void await_resume() {
            if (!sub) return;
            promise_type& s = sub.promise();
            if (s.caller) {
                s.caller.promise().awaiting = {};
                s.caller = {};
            }
            if (s.exception) std::rethrow_exception(s.exception);
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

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
    void await_suspend(Routine::Handle h) const { h.promise().Request({WaitRequest::Kind::Scaled, seconds, {}}); }
};

// Waits the given seconds of real time, whatever the time scale.
struct WaitUnscaled : detail::RoutineAwaitBase {
    double seconds;
    explicit WaitUnscaled(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { h.promise().Request({WaitRequest::Kind::Unscaled, seconds, {}}); }
};

// Resumes in the next frame.
struct NextFrame : detail::RoutineAwaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().Request({WaitRequest::Kind::NextFrame, 0, {}}); }
};

// Resumes in the first later frame in which the predicate holds.
struct WaitUntil : detail::RoutineAwaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h) const { h.promise().Request({WaitRequest::Kind::Until, 0, predicate}); }
};

// Ties the routine to an object it works on (its hero, the unit it strikes): from here on the
// world ends the routine, as it ends one whose host is destroyed, before any later step once the
// object is gone. It does not wait: the routine goes on at once. An end hook, when given, runs
// just before the routine is ended for the object's sake.
template <class T>
struct TieTo {
    RoutineTie tie;
    explicit TieTo(T* object, std::function<void()> onGone = {}) {
        tie.what = Ref<Object>(static_cast<Object*>(object));
        tie.gone = [](Object* o) { return !o || static_cast<T*>(o)->destroyPending(); };
        tie.onGone = std::move(onGone);
    }
    explicit TieTo(const Ref<T>& object, std::function<void()> onGone = {}) : TieTo(object.get(), std::move(onGone)) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const {
        h.promise().ties.push_back(tie);
        return false;
    }
    void await_resume() const noexcept {}
};
