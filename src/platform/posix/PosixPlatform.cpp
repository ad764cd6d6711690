// The platform layer on Linux and other POSIX systems: /proc for the executable, Xkb through dlopen for the
// lamps.
#include "platform/Platform.h"

#include "platform/CommandLine.h"

#include <dlfcn.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace qm::platform {

namespace {

// The few Xlib entry points needed, declared here so that neither the X11
// headers nor libX11 itself are needed to build or to start the program.
using XAtom = unsigned long;
using XInternAtomFn = XAtom (*)(void* display, const char* name, int onlyIfExists);
using XkbGetNamedIndicatorFn = int (*)(void* display, XAtom name, int* index, int* state, void* map,
                                       int* real);

struct Xlib {
    XInternAtomFn internAtom = nullptr;
    XkbGetNamedIndicatorFn getNamedIndicator = nullptr;
};

const Xlib& LoadXlib() {
    // Loaded once; a toolkit on X11 has loaded the library already, so this only
    // finds it. The handle is kept for the life of the process.
    static const Xlib xlib = [] {
        Xlib found;
        void* handle = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!handle) return found;
        found.internAtom = reinterpret_cast<XInternAtomFn>(dlsym(handle, "XInternAtom"));
        found.getNamedIndicator =
            reinterpret_cast<XkbGetNamedIndicatorFn>(dlsym(handle, "XkbGetNamedIndicator"));
        return found;
    }();
    return xlib;
}

// Asks by name, not by lamp number: keymaps number their indicators differently.
KeyLamp NamedLamp(const Xlib& xlib, void* display, const char* name) {
    XAtom atom = xlib.internAtom(display, name, /*onlyIfExists=*/1);
    if (atom == 0) return KeyLamp::Unknown;
    int index = 0;
    int state = 0;
    int real = 0;
    if (!xlib.getNamedIndicator(display, atom, &index, &state, nullptr, &real)) return KeyLamp::Unknown;
    return state ? KeyLamp::On : KeyLamp::Off;
}

// The fields of /proc/<pid>/stat after the program's name (which may itself
// hold spaces and brackets), the state first; none where there is no such file.
std::vector<std::string> StatFields(std::uint64_t pid) {
    std::vector<std::string> fields;
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!file) return fields;
    std::string line;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        line.append(buffer, n);
    std::fclose(file);
    const std::size_t name = line.rfind(')');
    if (name == std::string::npos) return fields;
    for (std::size_t at = name + 1; at < line.size();) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\n'))
            ++at;
        const std::size_t end = line.find_first_of(" \n", at);
        if (at < line.size()) fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

} // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return "";
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        // readlink does not say how long the link is: grow until it fits.
        buffer.resize(buffer.size() * 2);
    }
}

std::string CommandLineTail(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return JoinArguments(arguments);
}

std::vector<std::string> CommandLineFiles(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    std::string folder;
    std::vector<char> buffer(4096);
    const char* got = nullptr;
    while (!(got = ::getcwd(buffer.data(), buffer.size())) && errno == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (got) folder = got;
    return FilesToOpen(arguments, folder, [](const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    });
}

LockKeyLamps QueryLockKeyLamps(void* nativeDisplay) {
    if (!nativeDisplay) return {};
    const Xlib& xlib = LoadXlib();
    if (!xlib.internAtom || !xlib.getNamedIndicator) return {};
    return {NamedLamp(xlib, nativeDisplay, "Caps Lock"), NamedLamp(xlib, nativeDisplay, "Num Lock")};
}

std::optional<std::uint64_t> AvailableMemory() {
    std::optional<std::uint64_t> available;
    auto take = [&](std::uint64_t bytes) { available = available ? std::min(*available, bytes) : bytes; };
    if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kb = 0;
        while (std::fgets(line, sizeof line, info))
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) take(std::uint64_t(kb) * 1024);
        std::fclose(info);
    }
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        unsigned long long pages = 0;
        std::uint64_t used = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%llu", &pages) == 1)
                used = std::uint64_t(pages) * std::uint64_t(::sysconf(_SC_PAGESIZE));
            std::fclose(statm);
        }
        const std::uint64_t cap = std::uint64_t(limit.rlim_cur);
        take(cap > used ? cap - used : 0);
    }
    return available;
}

LineBreak ClipboardLineBreak() {
    return LineBreak::LF;
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // glibc maps blocks above its threshold on their own, but once such a block
    // is freed it raises the threshold to that block's size: the next script's
    // megabytes then come from the heap and stay there. A fixed threshold keeps
    // them mapped, so that freeing one unmaps it; the heap's top is trimmed at
    // twice that, as glibc itself would with this threshold.
    constexpr int kLargeBlock = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlock);
#endif
}

std::uint64_t ProcessId() {
    return static_cast<std::uint64_t>(::getpid());
}

bool ProcessIsRunning(std::uint64_t pid) {
    if (pid == 0 || pid > 0x7fffffff) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    // A killed process whose parent has not collected it yet runs no more.
    const std::vector<std::string> stat = StatFields(pid);
    return stat.empty() || (stat[0] != "Z" && stat[0] != "X");
}

std::string ProcessStartMark(std::uint64_t pid) {
    if (!ProcessIsRunning(pid)) return "";
    // Its start time is field 22 of the line, the 20th after the name.
    const std::vector<std::string> stat = StatFields(pid);
    if (stat.size() < 20 || stat[19].empty() ||
        !std::all_of(stat[19].begin(), stat[19].end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    std::string mark = stat[19];
    // Ticks count from boot: which boot tells a process of an earlier one apart.
    std::string boot;
    if (std::FILE* file = std::fopen("/proc/sys/kernel/random/boot_id", "r")) {
        for (int c; (c = std::fgetc(file)) != EOF && boot.size() < 16;)
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) boot.push_back(char(c));
        std::fclose(file);
    }
    if (!boot.empty()) mark += "." + boot;
    return mark;
}

} // namespace qm::platform
