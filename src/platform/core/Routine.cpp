#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/App.h"

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine failed: {}", e.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown exception");
    }
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Frame;
    w.afterFrame = App::Current().time.frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Seconds;
    w.until = App::Current().time.time + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Until;
    w.condition = condition;
}

// Game time is a float sum of frame times: after five frames of 0.02 s it may read a hair under
// 0.1, and a wait of 0.1 s would then last a whole frame longer than it should.
constexpr float kTimeTolerance = 1e-4f;

bool Scheduler::OwnerLive(const std::weak_ptr<Component>& owner) {
    auto c = owner.lock();
    return c && c->live() && c->gameObject().ActiveInHierarchy();
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    auto r = std::make_shared<Routine>(std::move(routine));
    if (!r->Step()) return {};
    unsigned long id = nextId_++;
    routines_.push_back({id, owner.SharedFromThis(), &owner, std::move(r)});
    return {id};
}

void Scheduler::Stop(const RoutineHandle& handle) {
    for (auto& e : routines_)
        if (e.id == handle.id) e.stopped = true;
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& e : routines_)
        if (e.ownerKey == &owner) e.stopped = true;
}

bool Scheduler::Running(const RoutineHandle& handle) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

void Scheduler::Invoke(Component& owner, std::function<void()> fn, float dueTime, std::string name) {
    calls_.push_back({owner.SharedFromThis(), &owner, dueTime, nextOrder_++, std::move(fn), std::move(name)});
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& name) {
    for (auto& c : calls_)
        if (c.ownerKey == &owner && (name.empty() || c.name == name)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const TimedCall& c) {
        return !c.cancelled && c.ownerKey == &owner && (name.empty() || c.name == name);
    });
}

bool Scheduler::Ready(RoutineWait& w, float gameTime, long frame) {
    switch (w.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::Frame: return frame > w.afterFrame;
        case RoutineWait::Kind::Seconds: return gameTime + kTimeTolerance >= w.until;
        case RoutineWait::Kind::Until: return w.condition ? w.condition() : true;
    }
    return true;
}

void Scheduler::Tick(float gameTime, long frame) {
    // Timed calls first, earliest due first, in the order they were made when due together.
    std::vector<TimedCall*> due;
    for (auto& c : calls_)
        if (!c.cancelled && c.due <= gameTime + kTimeTolerance) due.push_back(&c);
    std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->order < b->order; });
    std::vector<std::pair<std::weak_ptr<Component>, std::function<void()>>> toRun;
    for (auto* c : due) {
        c->cancelled = true;
        toRun.emplace_back(c->owner, std::move(c->fn));
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const TimedCall& c) { return c.cancelled || !OwnerLive(c.owner); }),
                 calls_.end());
    for (auto& [owner, fn] : toRun)
        if (OwnerLive(owner) && fn) fn();

    // Routines: snapshot the ids so routines started during this pass wait for the next one.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        if (!OwnerLive(routines_[i].owner)) {
            routines_[i].stopped = true;
            continue;
        }
        auto routine = routines_[i].routine;  // keeps the frame alive while it runs
        if (!Ready(routine->Wait(), gameTime, frame)) continue;
        if (!routine->Step()) {
            for (auto& e : routines_)
                if (e.routine == routine) e.stopped = true;
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Entry& e) { return e.stopped; }),
                    routines_.end());
}
