// The system asking the program to end (SIGTERM at shut-down, SIGHUP when its terminal goes), turned into
// something the event loop can wait on.
#pragma once

namespace qm::platform {

// From the first call on, SIGTERM and SIGHUP no longer end the process at
// once: each writes one byte to the returned descriptor, which the event loop
// watches; the program then ends in its own way. -1 where the system sends no
// such signals (Windows: the session's end comes as a close of the window).
int TerminationRequests();

// Reads what the requests wrote, so that the descriptor is ready for the next.
void DrainTerminationRequests();

} // namespace qm::platform
