/*
 * Runs coroutines as routines that pause on waits and are resumed from the runner. Each started
 * routine has one entry, shared by the whole chain of routines it awaits; `current` is the
 * innermost one, the one to resume. Awaiting a wait object records the condition in the entry and
 * returns control to Resume, and ResumeDue later continues the entries whose wait is over. Stopped
 * or finished entries stay in the list until Sweep, which runs only when no routine is being run.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    // A stopped entry must not continue into its parent. A top routine has no continuation, so
    // control falls back to Resume in either case.
    if (promise.continuation && promise.entry && !promise.entry->stopped) {
        // The continuation was set from a Routine handle in await_suspend, so it can be given its
        // type back.
        promise.entry->current = Handle::from_address(promise.continuation.address());
        return promise.continuation;
    }
    return std::noop_coroutine();
}

// Stops the whole entry, so an error in an awaited routine also ends its parents, which get no
// chance to catch it.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        // Rethrows the exception in flight so that its message can be read by type.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (entry) {
        entry->stopped = true;
        if (entry->runner) entry->runner->log().Error("routine stopped by an error: " + what);
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying `other` keeps the frame from being destroyed twice.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Links the child to its parent's entry and returns its handle, so the child starts at once,
// without waiting for the next frame.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = handle_.promise();
    child.entry = awaiting.promise().entry;
    child.continuation = awaiting;
    if (child.entry) child.entry->current = handle_;
    return handle_;
}

namespace {
RoutineEntry& EntryOf(Routine::Handle h) { return *h.promise().entry; }
void BeginWait(Routine::Handle h, RoutineWait wait) {
    auto& entry = EntryOf(h);
    // Frame, time and condition waits need a later frame than this one: begun in frame 5, they end
    // in frame 6 at the earliest, however short.
    wait.frame = entry.runner->clock().frameCount;
    entry.current = h;
    entry.wait = std::move(wait);
}
}  // namespace

void Seconds::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::ScaledTime;
    w.until = EntryOf(h).runner->clock().time + seconds;
    BeginWait(h, std::move(w));
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::UnscaledTime;
    w.until = EntryOf(h).runner->clock().unscaledTime + seconds;
    BeginWait(h, std::move(w));
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frame;
    BeginWait(h, std::move(w));
}

void Until::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Condition;
    w.condition = condition;
    BeginWait(h, std::move(w));
}

// Entries hold bare handles, so the frames must be destroyed by hand. Destroying the top one also
// destroys awaited routines whose Routine objects live in its frame.
RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e->top) e->top.destroy();
}

// Takes over the frame and runs the routine up to its first wait before returning. The result 0
// means that nothing was started.
std::uint64_t RoutineRunner::Start(Routine routine, Behaviour* owner) {
    auto handle = routine.release();
    if (!handle || handle.done()) {
        if (handle) handle.destroy();
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->top = entry->current = handle;
    entry->runner = this;
    // Must be set before the first resume, because waits and awaited routines reach the runner
    // through it.
    handle.promise().entry = entry.get();
    RoutineEntry& ref = *entry;
    const std::uint64_t id = ref.id;  // a routine that ends at once is swept away below
    entries_.push_back(std::move(entry));
    Resume(ref);
    // When called from inside a running routine, sweeping is left to the outermost call, which may
    // still be using the list.
    if (depth_ == 0) Sweep();
    return id;
}

void RoutineRunner::Resume(RoutineEntry& entry) {
    // Cleared before resuming, since the routine may set its next wait while it runs.
    entry.wait = {};
    entry.running = true;
    ++depth_;
    entry.current.resume();
    --depth_;
    entry.running = false;
}

namespace {
void Halt(RoutineEntry& entry) {
    entry.stopped = true;
    entry.owner = nullptr;
    // A running frame cannot be destroyed under its own feet. A routine that stops itself runs on
    // to its next suspension and is removed by Sweep.
    if (!entry.running && entry.top) {
        entry.top.destroy();
        entry.top = entry.current = {};
    }
}
}  // namespace

void RoutineRunner::Stop(std::uint64_t id) {
    for (auto& e : entries_)
        if (e->id == id) Halt(*e);
}

// A null owner matches the routines started without one.
void RoutineRunner::StopOwnedBy(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) Halt(*e);
}

bool RoutineRunner::Due(const RoutineEntry& e) const {
    constexpr double kEpsilon = 1e-9;  // frame times summed in floating point may fall just short
    const bool laterFrame = clock_.frameCount > e.wait.frame;
    switch (e.wait.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::Frame: return laterFrame;
        // Ten steps of 0.1 add up to 0.9999999999999999 in double; the margin makes a wait until
        // 1.0 due then.
        case RoutineWait::Kind::ScaledTime: return laterFrame && clock_.time + kEpsilon >= e.wait.until;
        case RoutineWait::Kind::UnscaledTime: return laterFrame && clock_.unscaledTime + kEpsilon >= e.wait.until;
        // A finished load needs no later frame.
        case RoutineWait::Kind::Load: return !e.wait.load || e.wait.load->isDone();
        case RoutineWait::Kind::Condition: return laterFrame && e.wait.condition();
    }
    return true;
}

void RoutineRunner::ResumeDue() {
    ++depth_;
    // Indexing with a fresh size check is needed because a resumed routine may start others and
    // make the vector reallocate. The entries themselves are held by pointer and do not move.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.stopped || !e.top || e.top.done() || e.running) continue;
        if (Due(e)) Resume(e);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
    std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& e) {
        // Kept even if stopped, as its frame is still executing.
        if (e->running) return false;
        if (e->top && !e->top.done() && !e->stopped) return false;
        if (e->top) e->top.destroy();
        return true;
    });
}

namespace {
bool Waiting(const RoutineEntry& e) { return e.top && !e.top.done() && !e.stopped; }
}  // namespace

// Conditions can change at any time and must be polled, so they count along with plain frame
// waits. Timed and load waits do not.
bool RoutineRunner::WaitsEveryFrame() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) {
        if (!Waiting(*e)) return false;
        const auto kind = e->wait.kind;
        return kind == RoutineWait::Kind::None || kind == RoutineWait::Kind::Frame || kind == RoutineWait::Kind::Condition;
    });
}

// Gives the real seconds until the earliest timed wait ends, or nothing if there is none. With
// game time 10, scale 0.5 and a wait until 12, the answer is (12 - 10) / 0.5 = 4. Load waits
// appear neither here nor in WaitsEveryFrame.
std::optional<double> RoutineRunner::NextWakeIn() const {
    std::optional<double> first;
    for (const auto& e : entries_) {
        if (!Waiting(*e)) continue;
        double in = 0;
        if (e->wait.kind == RoutineWait::Kind::ScaledTime) {
            if (clock_.timeScale <= 0) continue;  // game time stands still: only a change of scale ends it
            in = (e->wait.until - clock_.time) / clock_.timeScale;
        } else if (e->wait.kind == RoutineWait::Kind::UnscaledTime) {
            in = e->wait.until - clock_.unscaledTime;
        } else {
            continue;
        }
        in = std::max(0.0, in);
        first = first ? std::min(*first, in) : in;
    }
    return first;
}

// Leaves out entries that have stopped or finished but are not yet swept.
std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return e->top && !e->top.done() && !e->stopped;
    }));
}

}  // namespace engine
