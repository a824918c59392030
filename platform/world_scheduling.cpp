// Timed calls and routines.

#include "platform/world.h"

#include <algorithm>

namespace qv {

// A negative delay counts as zero. A call added while RunTimedCalls is running its due calls waits
// for the next run, even with no delay, because the due ones were already collected.
void World::AddTimedCall(Behaviour& owner, std::function<void()> call, float delaySeconds) {
    timedCalls_.push_back({Ref<Behaviour>(owner), time_.time() + std::max(0.0f, delaySeconds), std::move(call)});
}

// Only the owner is cleared, which makes HasTimedCalls overlook the entry at once; RunTimedCalls
// erases it on its next pass.
void World::CancelTimedCalls(const Behaviour& owner) {
    for (auto& c : timedCalls_)
        if (c.owner.get() == &owner) c.owner.reset();
}

bool World::HasTimedCalls(const Behaviour& owner) const {
    for (auto& c : timedCalls_)
        if (c.owner.get() == &owner) return true;
    return false;
}

// Due calls are moved out of timedCalls_ before the first one runs, so a call may add or cancel
// others without upsetting the scan. For calls due at 4.9, 4.2 and 4.9, the 4.2 runs first, then
// the two 4.9s in the order they were added.
void World::RunTimedCalls() {
    std::vector<TimedCall>& due = dueScratch_;
    due.clear();
    for (size_t i = 0; i < timedCalls_.size();) {
        if (!timedCalls_[i].owner) {
            timedCalls_.erase(timedCalls_.begin() + static_cast<long>(i));
        } else if (timedCalls_[i].dueAt <= time_.time()) {
            due.push_back(std::move(timedCalls_[i]));
            timedCalls_.erase(timedCalls_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Earliest first, ties in the order they were asked for; an insertion
    // sort is stable without the buffer std::stable_sort takes, and few are due at once.
    for (size_t i = 1; i < due.size(); ++i)
        for (size_t j = i; j > 0 && due[j].dueAt < due[j - 1].dueAt; --j) std::swap(due[j], due[j - 1]);
    // The owner is tested again because an earlier call in this batch may have destroyed it.
    for (auto& call : due)
        if (call.owner) call.call();
    due.clear();
}

void World::AddRoutine(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return;
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyed()) {
        log_.Warning("Routine not started: its object is inactive", owner.gameObject().name());
        return;  // the routine's frame is freed by Routine's destructor
    }
    RunningRoutine running{Ref<Behaviour>(owner), routine.Release()};
    // The first step runs at once, inside this call. The routine joins the list only if it
    // suspended; one that finished has already had its frame destroyed by Step.
    if (Step(running)) routines_.push_back(running);
}

// Runs the routine to its next suspension and returns whether it is still alive. The wait is reset
// first, so a suspension that sets none counts as WaitKind::None.
bool World::Step(RunningRoutine& routine) {
    auto& promise = routine.handle.promise();
    promise.wait = WaitKind::None;
    routine.handle.resume();
    if (routine.handle.done()) {
        routine.handle.destroy();
        routine.handle = {};
        return false;
    }
    // Waits are measured from the moment of suspension: 2 seconds asked for at time 10 end at 12.
    if (promise.wait == WaitKind::Seconds) promise.resumeAt = time_.time() + promise.seconds;
    if (promise.wait == WaitKind::NextFrame) promise.frameAsked = time_.frameCount();
    return true;
}

// Only marks the routines, since one may be stopping itself and a coroutine must not be destroyed
// while it runs. ResumeRoutines destroys the frame later.
void World::StopRoutines(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r.owner.get() == &owner) r.stopped = true;
}

void World::StopRoutinesOf(const GameObject& object) {
    for (auto& r : routines_)
        if (Behaviour* b = r.owner.get(); b && &b->gameObject() == &object) r.stopped = true;
}

void World::ResumeRoutines(bool endOfFrame) {
    // Routines started while resuming wait for the next pass.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine& r = routines_[i];
        if (!r.handle) continue;
        Behaviour* owner = r.owner.get();
        // An inactive owner ends the routine for good; activating the object again does not bring
        // it back.
        if (r.stopped || !owner || !owner->gameObject().activeInHierarchy()) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        auto& p = r.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None: ready = !endOfFrame; break;
            case WaitKind::Seconds: ready = !endOfFrame && time_.time() >= p.resumeAt - 1e-9; break;
            // A routine that asked in frame 7 is ready from frame 8, however many passes frame 7
            // has.
            case WaitKind::NextFrame: ready = !endOfFrame && time_.frameCount() > p.frameAsked; break;
            case WaitKind::EndOfFrame: ready = endOfFrame; break;
            case WaitKind::Condition: ready = !endOfFrame && (!p.condition || p.condition()); break;
        }
        if (!ready) continue;
        RunningRoutine copy = r;  // Step may grow routines_ and move r
        bool alive = Step(copy);
        // Only the handle is written back, so a stop flag set on the list entry during the step
        // survives and takes effect on the next pass.
        routines_[i].handle = alive ? copy.handle : Routine::Handle{};
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
                    routines_.end());
}

}  // namespace qv
