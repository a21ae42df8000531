/*
 * Suspending a routine only records in its promise what it waits for; whoever runs the routine
 * reads those fields to decide when to resume it.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace bw {

void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
}

// At clock time 10.0, a wait of 0.5 seconds stores 10.5 in untilTime.
void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    // Only started routines run, and starting one hands it its engine's clock.
    p.untilTime = p.clock->time() + static_cast<double>(seconds);
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::NextFrame;
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::EndOfFrame;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::Until;
    h.promise().condition = condition;
}

}  // namespace bw
