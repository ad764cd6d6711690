// The document store's file system on the real disk.
#pragma once

#include "platform/FileSystem.h"

namespace qm::platform {

// Holds no data, so an object can be made freely and calls share nothing through it. It overrides
// the base members that have defaults as well as the pure ones; a new base member with a default
// would compile here unnoticed and keep that default on the real disk.
class PlatformFileSystem : public FileSystem {
public:
    std::string Read(const std::string& path) override;
    std::string ReadAtMost(const std::string& path, std::uint64_t limit, bool& longer) override;
    std::string AbsolutePath(const std::string& path) override;
    std::vector<std::string> StrayBackups(const std::string& path) override;
    bool MayWrite(const std::string& path) override;
    void Remove(const std::string& path) override;
    void WriteSafely(const std::string& path, std::string_view bytes) override;
    void CreateEmpty(const std::string& path) override;
    bool Exists(const std::string& path) override;
    FileStamp Stamp(const std::string& path) override;
    std::string_view Separators() const override;
    LineBreak NativeLineBreak() const override;
};

} // namespace qm::platform
