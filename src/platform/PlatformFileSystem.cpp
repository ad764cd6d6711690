// Turns the file functions' error messages into the FileError the store passes on.
#include "platform/PlatformFileSystem.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"

namespace qm::platform {

namespace {

// Forwards the store's file operations to free functions of the platform layer, keeping no state
// between calls. Reads, writes, creation and removal report failure as a text that is empty on
// success; it passes through here, so a non-empty one stops the call with an exception. Queries
// such as Exists and Stamp return their answer directly, without this check.
void ThrowIfFailed(const std::string& error) {
    if (!error.empty()) throw FileError(error);
}

} // namespace

std::string PlatformFileSystem::Read(const std::string& path) {
    ReadResult result = ReadWholeFile(path);
    ThrowIfFailed(result.error);
    // `bytes` is a member of a local, which a plain return would copy, doubling a large file in
    // memory.
    return std::move(result.bytes);
}

std::string PlatformFileSystem::ReadAtMost(const std::string& path, std::uint64_t limit, bool& longer) {
    ReadResult result = ReadFileAtMost(path, limit, longer);
    ThrowIfFailed(result.error);
    return std::move(result.bytes);
}

std::string PlatformFileSystem::AbsolutePath(const std::string& path) {
    // The qualifier is needed: unqualified, the name finds this member and recurses without end.
    return platform::AbsolutePath(path);
}

std::vector<std::string> PlatformFileSystem::StrayBackups(const std::string& path) {
    return StrayBackupsOf(path);
}

bool PlatformFileSystem::MayWrite(const std::string& path) {
    return MayWriteFile(path);
}

void PlatformFileSystem::Remove(const std::string& path) {
    ThrowIfFailed(RemoveFile(path));
}

void PlatformFileSystem::WriteSafely(const std::string& path, std::string_view bytes) {
    ThrowIfFailed(WriteFileSafely(path, bytes));
}

void PlatformFileSystem::CreateEmpty(const std::string& path) {
    ThrowIfFailed(CreateEmptyFile(path));
}

bool PlatformFileSystem::Exists(const std::string& path) {
    return FileExists(path);
}

FileStamp PlatformFileSystem::Stamp(const std::string& path) {
    return StampOf(path);
}

std::string_view PlatformFileSystem::Separators() const {
    return PathSeparators();
}

LineBreak PlatformFileSystem::NativeLineBreak() const {
    // Qualified for the same reason as in AbsolutePath.
    return platform::NativeLineBreak();
}

} // namespace qm::platform
