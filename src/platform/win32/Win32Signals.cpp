// Windows sends no SIGTERM or SIGHUP to a windowed program: the end of a session closes its window.
#include "platform/Signals.h"

namespace qm::platform {

int TerminationRequests() {
    return -1;
}

void DrainTerminationRequests() {}

} // namespace qm::platform
