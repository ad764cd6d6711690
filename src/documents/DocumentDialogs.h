// The name prompt and the open and save dialogs the document store shows.
#pragma once

#include <optional>
#include <string>

namespace qm {

// Filters come in the common-dialog form "Description|pattern|Description|pattern|".
class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;

    // The typed answer, or nullopt when the prompt was cancelled.
    virtual std::optional<std::string> Prompt(const std::string& message, const std::string& title,
                                              const std::string& defaultAnswer) = 0;
    // The chosen file's full path, or "" when nothing was chosen.
    virtual std::string OpenFileName(const std::string& filter) = 0;
    virtual std::string SaveFileName(const std::string& title, const std::string& filter,
                                     const std::string& initialName) = 0;
    // Asked before a save over a file that another program changed since it was
    // read or written here; true to overwrite it.
    virtual bool AskOverwriteChanged(const std::string& path) = 0;
    // Asked before a save over a file that nobody may write (no write bit at
    // all), which only an administrator's save would otherwise go through;
    // true to write it all the same.
    virtual bool AskOverwriteReadOnly(const std::string& path) = 0;
};

} // namespace qm
