// The questions about work that an earlier run left behind, so that tests can answer them.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

class RecoveryPrompts {
public:
    // Restore: take it back as an unsaved edit; Discard: throw it away; Later:
    // decide at another time (the copy stays where it is).
    enum class Choice { Restore, Discard, Later };

    virtual ~RecoveryPrompts() = default;

    // A save of `path` that was killed midway left the file's old text in
    // `backup`, written at `when` (nanoseconds of the system's clock).
    virtual Choice AskRestoreBackup(const std::string& path, const std::string& backup,
                                    std::int64_t when) = 0;
    // An earlier run ended without saving the document `what` (its path, or
    // the name of a document never saved); its text as it was at `when`.
    virtual Choice AskRestoreUnsaved(const std::string& what, std::int64_t when) = 0;
};

} // namespace qm
