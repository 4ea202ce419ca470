#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
struct Clock;
class Log;
struct RoutineEntry;
class SceneLoadOp;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, ScaledTime, UnscaledTime, Load, Condition } kind = Kind::None;
    double until = 0;
    std::int64_t frame = 0;  // the frame in which the wait began; it never ends in that frame
    std::shared_ptr<SceneLoadOp> load;
    std::function<bool()> condition;
};

// A resumable routine: a C++20 coroutine that runs up to its first wait as soon as it is
// started, then continues within the frame loop after each wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if any

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once as a part of the awaiting one.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Waits: co_await Seconds(0.4), co_await NextFrame(), co_await RealSeconds(1), co_await Until(pred).
struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct RealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct Until {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct RoutineEntry {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle top;
    Routine::Handle current;  // the innermost routine, whose wait decides
    RoutineWait wait;
    bool stopped = false;
    bool running = false;
    class RoutineRunner* runner = nullptr;
};

// Runs every started routine; owned by the engine.
class RoutineRunner {
public:
    RoutineRunner(const Clock& clock, Log& log) : clock_(clock), log_(log) {}
    ~RoutineRunner();

    // Runs the routine to its first wait now; returns an id for Stop.
    std::uint64_t Start(Routine routine, Behaviour* owner);
    void Stop(std::uint64_t id);
    void StopOwnedBy(const Behaviour* owner);
    // Resumes every routine whose wait is over (routines started in this frame wait for the next).
    void ResumeDue();
    std::size_t Count() const;
    // For a front end that sleeps when nothing moves: whether a routine waits on the next frame
    // or on a condition checked every frame, and the real seconds until the first timed wait
    // (Seconds, RealSeconds) is over.
    bool WaitsEveryFrame() const;
    std::optional<double> NextWakeIn() const;
    const Clock& clock() const { return clock_; }
    Log& log() { return log_; }

private:
    bool Due(const RoutineEntry& entry) const;
    void Resume(RoutineEntry& entry);
    void Sweep();

    const Clock& clock_;
    Log& log_;
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
