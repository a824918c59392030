/*
 * One setter installs either a noting handler or the default action for both signals; the game
 * polls the note.
 */
#include "platform/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace qv {

namespace {

// Volatile sig_atomic_t, because the handler may write it between any two instructions.
volatile std::sig_atomic_t caught = 0;

void Note(int signal) { caught = signal; }

void Set(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals() { Set(Note); }

void LetStopSignalsEnd() { Set(SIG_DFL); }

int StopSignalCaught() { return caught; }

}  // namespace qv
