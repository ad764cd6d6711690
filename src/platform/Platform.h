// What the program asks of the operating system: its own executable, its command line, the keyboard lamps.
#pragma once

#include "base/LineBreaks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The running executable's full path, its folder (no trailing separator unless
// it is a root) and its file name. Empty when the system does not say.
std::string ExecutablePath();
std::string ExecutableFolder();
std::string ExecutableName();

// The program folder holds the files that live beside the executable
// (Config.cfg, Functions.lst, Compile.bat).
std::string ProgramFolder();
// A file in the program folder, addressed as the folder, a separator, the name.
std::string ProgramFilePath(std::string_view fileName);

// AppExePath as this system builds it from the executable's folder and name.
// Throws std::runtime_error when the executable cannot be found.
std::string BuildAppExePath();

// Everything after the program name, as one string. Windows: the raw tail of the
// process's command line, unsplit and unquoted (argc/argv are not used). Elsewhere:
// argv[1..] joined by single spaces.
std::string CommandLineTail(int argc, const char* const* argv);

// The files start-up opens. Windows: the tail, whole and untouched. Elsewhere:
// FilesToOpen against the current folder (CommandLine.h).
std::vector<std::string> CommandLineFiles(int argc, const char* const* argv);

// This process's id, and whether the process `pid` is still running (true
// when the system will not say, so that nothing of a live process is taken).
std::uint64_t ProcessId();
bool ProcessIsRunning(std::uint64_t pid);
// What tells the running process `pid` apart from every other that had or will
// have its id: when it started (Linux: in clock ticks since boot, and which boot),
// as digits, lower-case letters and dots. "" when it is gone or the system will
// not say.
std::string ProcessStartMark(std::uint64_t pid);

enum class KeyLamp { Off, On, Unknown };

struct LockKeyLamps {
    KeyLamp capsLock = KeyLamp::Unknown;
    KeyLamp numLock = KeyLamp::Unknown;
};

// Caps Lock and Num Lock as the keyboard shows them. `nativeDisplay` is the X11
// Display the toolkit talks to, or null where there is none (Wayland, offscreen);
// Windows does not need it. A lamp the system cannot report is Unknown.
LockKeyLamps QueryLockKeyLamps(void* nativeDisplay);

// Hands memory the program has freed back to the system. Loading and colouring a
// large script goes through big temporaries that the allocator would otherwise
// keep resident for the rest of the run.
void ReturnFreeMemory();

// From this call on, blocks of a megabyte and more (a script's bytes, its
// colours, the copies a load or a colouring makes) are handed back to the
// system as soon as they are freed, rather than left in the allocator's heap
// to be split by the small blocks around them. Called once at start-up.
void ReturnLargeBlocksWhenFreed();

// How many more bytes the program may take: the least of what the system has
// available and what the process's address-space limit leaves. Nullopt when
// neither is known.
std::optional<std::uint64_t> AvailableMemory();

// The line break that text on the system clipboard carries for other
// programs: CR LF on Windows, LF elsewhere (a CR there shows as a stray
// character). What is pasted may carry either.
LineBreak ClipboardLineBreak();

} // namespace qm::platform
