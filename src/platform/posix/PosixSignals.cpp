// SIGTERM and SIGHUP through a socket pair: the handler only writes a byte, which is safe in a signal
// handler.
#include "platform/Signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qm::platform {

namespace {

int pair[2] = {-1, -1};

void Requested(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pair[1], &byte, 1);
    errno = saved;
}

} // namespace

int TerminationRequests() {
    if (pair[0] >= 0) return pair[0];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
        pair[0] = pair[1] = -1;
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = Requested;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    return pair[0];
}

void DrainTerminationRequests() {
    if (pair[0] < 0) return;
    char buffer[64];
    while (::read(pair[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace qm::platform
