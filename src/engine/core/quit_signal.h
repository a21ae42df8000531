#pragma once

namespace bw {

// SIGHUP, SIGINT, SIGQUIT and SIGTERM ask the app to quit, as closing the window does (the
// main loop ends, settings are written, no file is left half written); SIGPIPE is ignored so
// that a closed pipe on stdout or a socket is an error return, not a death. Call once, before
// the platform starts, so that SDL keeps these handlers instead of installing its own.
void installQuitSignals();

// True once one of those signals arrived. Safe from any thread; long loads and parses poll it.
bool quitSignalled();
// The signal that asked, or 0.
int quitSignalNumber();
// Forgets a request (tests that raise a signal on purpose).
void clearQuitSignal();

}  // namespace bw
