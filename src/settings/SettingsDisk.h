// The disk as the settings and the catalogue see it: whole files read, files replaced all at once.
#pragma once

#include <string>
#include <string_view>

namespace qm {

class SettingsDisk {
public:
    virtual ~SettingsDisk() = default;

    enum class State { Missing, Unreadable, Read };
    struct Contents {
        State state = State::Missing;
        std::string bytes; // the whole file when Read
        std::string error; // names the file and the reason when Unreadable
    };
    virtual Contents Read(const std::string& path) = 0;

    // Replaces the file with exactly `bytes`, creating its folder when needed;
    // on failure the old file is untouched. Returns "" or a message naming the
    // file and the reason.
    virtual std::string Write(const std::string& path, std::string_view bytes) = 0;
};

// The real disk: the documents' crash-safe replace, which writes a temporary in
// the same folder, checks every byte, flushes it and renames it over the file.
class PlatformSettingsDisk : public SettingsDisk {
public:
    Contents Read(const std::string& path) override;
    std::string Write(const std::string& path, std::string_view bytes) override;
};

} // namespace qm
