// The platform layer's view of the running test program: its path, folder and name, and its answers without a
// display.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace qm::platform {
namespace {

constexpr bool PosixPaths = PathSeparator == '/';

TEST(Platform, ExecutablePathIsItsFolderAndName) {
    const std::string path = ExecutablePath();
    const std::string folder = ExecutableFolder();
    const std::string name = ExecutableName();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(name.rfind("core_tests", 0), 0u) << name;
    EXPECT_EQ(path, (folder.back() == PathSeparator ? folder : folder + PathSeparator) + name);
    EXPECT_EQ(BuildAppExePath(), path);
}

TEST(Platform, ProgramFilesLieBesideTheExecutable) {
    EXPECT_EQ(ProgramFolder(), ExecutableFolder());
    const std::string folder = ExecutableFolder();
    EXPECT_EQ(ProgramFilePath("Config.cfg"),
              (folder.back() == PathSeparator ? folder : folder + PathSeparator) + "Config.cfg");
}

TEST(Platform, CommandLineTailJoinsTheArgumentsAfterTheProgram) {
    if (!PosixPaths) GTEST_SKIP() << "Windows reads the process's own command line";
    const char* argv[] = {"quillmark", "/home/me/my", "scripts/x.src"};
    EXPECT_EQ(CommandLineTail(3, argv), "/home/me/my scripts/x.src");
    EXPECT_EQ(CommandLineTail(1, argv), "");
}

TEST(Platform, LampsAreUnknownWithoutADisplay) {
    if (!PosixPaths) GTEST_SKIP() << "Windows reads the lamps without a display";
    LockKeyLamps lamps = QueryLockKeyLamps(nullptr);
    EXPECT_EQ(lamps.capsLock, KeyLamp::Unknown);
    EXPECT_EQ(lamps.numLock, KeyLamp::Unknown);
}

// The resident set in bytes as Linux tells it; 0 elsewhere.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    return statm >> pages >> resident ? resident * 4096 : 0;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizerAllocator = true;
#elif defined(__has_feature)
constexpr bool SanitizerAllocator = __has_feature(address_sanitizer);
#else
constexpr bool SanitizerAllocator = false;
#endif

TEST(Platform, LargeBlocksGoBackToTheSystemWhenFreed) {
    if (!PosixPaths)
        GTEST_SKIP() << "Windows' heap hands such blocks back by itself, and Wine's resident set is not its";
    if (ResidentBytes() == 0) GTEST_SKIP() << "no /proc/self/statm to read the resident set from";
    if (SanitizerAllocator) GTEST_SKIP() << "AddressSanitizer's allocator holds freed blocks back on purpose";
    ReturnLargeBlocksWhenFreed();
    constexpr std::size_t size = std::size_t(8) << 20;
    // Twice: a first block freed must not teach the allocator to keep the next one.
    for (int round = 0; round < 2; ++round) {
        auto block = std::make_unique<char[]>(size);
        std::memset(block.get(), round + 1, size);
        const std::size_t held = ResidentBytes();
        block.reset();
        EXPECT_GE(held, ResidentBytes() + size * 3 / 4) << "round " << round;
    }
}

} // namespace
} // namespace qm::platform

TEST(Platform, ClipboardTextCarriesTheSystemsLineBreak) {
    // Windows programs expect CR LF; elsewhere a CR would show as a stray character.
    const bool windows = qm::platform::PathSeparator == '\\';
    EXPECT_EQ(qm::platform::ClipboardLineBreak(), windows ? qm::LineBreak::CRLF : qm::LineBreak::LF);
}
