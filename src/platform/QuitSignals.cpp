/*
 * Records a quit signal in a flag for later polling.
 */
#include "platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

// Of this type because a signal handler may write it at any moment.
volatile sig_atomic_t quitSignal = 0;

void onQuitSignal(int sig) {
    quitSignal = sig;
}

}  // namespace

void QuitSignals::install() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls resume instead of failing.
    action.sa_flags = SA_RESETHAND | SA_RESTART;  // the second one is not caught
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

int QuitSignals::received() {
    return quitSignal;
}

}  // namespace platform
