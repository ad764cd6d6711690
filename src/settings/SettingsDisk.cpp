/*
 * Maps the platform layer's whole-file calls onto the three read states and an error text. A
 * failed read counts as missing only if the file does not exist, so callers can protect one that
 * does.
 */
#include "settings/SettingsDisk.h"

#include "platform/FileIO.h"
#include "platform/ProgramFiles.h"

namespace qm {

SettingsDisk::Contents PlatformSettingsDisk::Read(const std::string& path) {
    platform::ReadResult r = platform::ReadWholeFile(path);
    if (r.error.empty()) return {State::Read, std::move(r.bytes), {}};
    if (!platform::FileExists(path)) return {State::Missing, {}, {}};
    return {State::Unreadable, {}, std::move(r.error)};
}

std::string PlatformSettingsDisk::Write(const std::string& path, std::string_view bytes) {
    if (std::string error = platform::CreateFolders(platform::FolderOfPath(path)); !error.empty())
        return error;
    return platform::WriteFileSafely(path, bytes);
}

} // namespace qm
