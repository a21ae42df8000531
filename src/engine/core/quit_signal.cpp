/*
 * Keeps the first quit signal in one lock-free atomic: the handler does nothing but set it,
 * because little else is allowed in a signal handler, and the rest of the program polls it.
 */
#include "engine/core/quit_signal.h"

#include <signal.h>

#include <atomic>

namespace bw {
namespace {

std::atomic<int> gSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void onQuitSignal(int signal) {
    int none = 0;
    // The exchange succeeds only from 0, so with SIGINT stored a later SIGTERM changes nothing
    // until clearQuitSignal().
    gSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void installQuitSignals() {
    struct sigaction quit {};
    quit.sa_handler = onQuitSignal;
    sigemptyset(&quit.sa_mask);
    // Interrupted reads and writes go on: a settings write is never cut short by the request.
    quit.sa_flags = SA_RESTART;
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
        sigaction(signal, &quit, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool quitSignalled() {
    return gSignal.load(std::memory_order_relaxed) != 0;
}

int quitSignalNumber() {
    return gSignal.load(std::memory_order_relaxed);
}

void clearQuitSignal() {
    gSignal.store(0, std::memory_order_relaxed);
}

}  // namespace bw
