// Running a piece of a test as the unprivileged user nobody, where permissions count (root ignores them).
#pragma once

#if __has_include(<sys/wait.h>)

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace qm::test {

// Runs `body` as user 65534 in a child process (in this process when it is not root) and returns what it
// reported, or nullopt when it could not become that user.
inline std::optional<std::string> AsNobody(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        const std::string report = body();
        const bool sent = ::write(out[1], report.data(), report.size()) == ssize_t(report.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(out[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return report;
}

} // namespace qm::test

#endif
