#include "engine/core/routine.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bw {

void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.untilTime = Engine::current().clock().time() + static_cast<double>(seconds);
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
