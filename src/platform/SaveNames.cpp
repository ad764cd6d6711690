// Making and recognising the temporaries and backups of a save.
#include "platform/SaveNames.h"

namespace qm::platform {

namespace {

// Reads the decimal digits at the start of `s` into `value`; the rest stays in `s`.
bool TakeNumber(std::string_view& s, std::uint64_t& value) {
    std::size_t n = 0;
    value = 0;
    while (n < s.size() && n < 19 && s[n] >= '0' && s[n] <= '9')
        value = value * 10 + std::uint64_t(s[n++] - '0');
    s.remove_prefix(n);
    return n > 0;
}

bool TakeText(std::string_view& s, std::string_view text) {
    if (s.substr(0, text.size()) != text) return false;
    s.remove_prefix(text.size());
    return true;
}

} // namespace

std::string TemporaryName(std::uint64_t pid, unsigned n) {
    return ".qm-" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

std::optional<std::uint64_t> TemporaryOwner(std::string_view name) {
    std::uint64_t pid = 0, ignored = 0;
    if (TakeText(name, ".qm-")) {
        if (TakeNumber(name, pid) && TakeText(name, "-") && TakeNumber(name, ignored) && name == ".tmp")
            return pid;
    } else if (TakeText(name, ".quillmark-")) {
        if (TakeNumber(name, pid) && TakeText(name, "-") && TakeNumber(name, ignored) &&
            TakeText(name, "-") && TakeNumber(name, ignored) && name == ".tmp")
            return pid;
    }
    return std::nullopt;
}

// Room for the suffix within the 255 bytes a name may have everywhere.
constexpr std::size_t BackupKept = 100;

std::optional<std::uint64_t> BackupOwner(std::string_view name, std::string_view fileName) {
    std::uint64_t pid = 0, ignored = 0;
    if (TakeText(name, fileName.substr(0, BackupKept)) && TakeText(name, ".qm") && TakeNumber(name, pid) &&
        TakeText(name, "-") && TakeNumber(name, ignored) && name == "~")
        return pid;
    return std::nullopt;
}

std::string BackupName(std::string_view fileName, std::uint64_t pid, unsigned n) {
    constexpr std::size_t kept = BackupKept;
    return std::string(fileName.substr(0, kept)) + ".qm" + std::to_string(pid) + "-" + std::to_string(n) +
           "~";
}

} // namespace qm::platform
