// QuitSignals: SIGTERM, SIGINT and SIGHUP ask the game to quit the ordinary way (the quit hooks run, the
// analytics file is flushed, preferences get their last try) instead of ending the process where it stands.
// A second signal of the same kind ends it at once, as if nothing were installed.
//
// Signal dispositions belong to the process, so this is the one piece of process-wide state here: the
// handler can only set a flag that the frame loop reads.
#pragma once

namespace platform {

class QuitSignals {
public:
    // Installs the handlers; call before the window starts, so SDL leaves them in place.
    static void install();
    // The signal that asked to quit, or 0.
    static int received();
};

}  // namespace platform
