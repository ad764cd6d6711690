// The command line `--import-modules FOLDER [LIST]`: POL's module declarations added to a function catalogue.
#pragma once

#include "settings/SettingsDisk.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm {

struct ImportRequest {
    std::string folder;              // holds the *.em files
    std::optional<std::string> list; // else Functions.lst where the program keeps it
};

struct ImportParse {
    bool matches = false;                 // the line is an import line
    std::optional<ImportRequest> request; // set when it is a valid one
    std::string error;
};

ImportParse ParseImportCommand(const std::vector<std::string>& args);

struct ImportResult {
    std::string error;            // "" on success; names the file or folder and the reason
    std::size_t modules = 0;      // module files read
    std::size_t declarations = 0; // declarations found in them
    std::size_t added = 0;        // entries new to the catalogue
};

// The *.em files of `folder` (in name order) read and merged into the lines of
// `lines` (see MergeCatalogueEntries). Nothing is changed on failure.
ImportResult ImportModuleFolder(const std::string& folder, std::vector<std::string>& lines);

// Reads the catalogue at `readPath` (none when missing), imports the folder,
// and writes the result, sorted as the dialog sorts it, to `writePath`. A
// catalogue that exists but cannot be read is an error and is not replaced.
ImportResult ImportModulesIntoFile(const std::string& folder, const std::string& readPath,
                                   const std::string& writePath, SettingsDisk& disk);

} // namespace qm
