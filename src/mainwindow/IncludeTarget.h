// Where an include or use line of a script points, found as POL's compiler finds it from its ecompile.cfg.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The folders of ecompile.cfg that name resolution reads.
struct CompilerFolders {
    std::string ModuleDirectory;
    std::string IncludeDirectory;
    std::string PolScriptRoot;
    std::vector<std::string> PackageRoot;
};

// Reads "Key=Value" (or "Key Value") lines, keys in any letter case; a line starting
// with "#" or "//" is a comment. Every PackageRoot line adds a folder.
CompilerFolders ParseEcompileCfg(std::string_view text);

struct ScriptReference {
    bool isUse = false; // use name; (a module) rather than include "name";
    std::string name;   // as written, without quotes
};

// The reference a line makes, if it is an include or use line: include "name"; or
// use name; with any blanks around, keywords in any letter case.
std::optional<ScriptReference> ReferenceOnLine(std::string_view line);

// Finds files through the given disk and folders, joined with `separator`.
class IncludeFinder {
public:
    IncludeFinder(FileSystem& fs, Folders& folders) : fs_(fs), folders_(folders) {}

    // The path of the file `ref` names from the script at `scriptPath`; throws
    // std::runtime_error saying what was looked for when there is none.
    std::string Find(const ScriptReference& ref, const std::string& scriptPath, const CompilerFolders& cfg);

    // The folder of the package `name` under one of the roots: the folder whose
    // pkg.cfg has the line "Name name". Empty when none has.
    std::string PackageFolder(const std::string& name, const std::vector<std::string>& roots);

private:
    std::string Join(const std::string& folder, const std::string& name) const;
    std::string SearchPackages(const std::string& folder, const std::string& name, int depth);

    FileSystem& fs_;
    Folders& folders_;
};

} // namespace qm
