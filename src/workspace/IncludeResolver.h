// Where an include or use line of a script points, found as POL's compiler finds it.
#pragma once

#include "platform/FileSystem.h"
#include "workspace/CompilerConfig.h"
#include "workspace/PackageIndex.h"

#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct ScriptReference {
    bool isUse = false; // use name; (a module) rather than include "name";
    std::string name;   // as written, without quotes
};

// The reference a line makes, if it is an include or use line: include "name"; or
// use name; with any blanks around, keywords in any letter case.
std::optional<ScriptReference> ReferenceOnLine(std::string_view line);

// The file a reference names, or why there is none.
struct Resolution {
    std::string path;  // empty when none
    std::string why;   // the reason when none
    std::string found; // a note beside a path found ("... and ... both exist: the first is used")
    explicit operator bool() const { return !path.empty(); }
};

// The compiler's locate_include_file and use_module: ".inc" or ".em" is always added;
// include "x" is looked for beside the including file, then in IncludeDirectory;
// include ":pkg:x" in the loaded package pkg, then in its include/ folder; include "::x"
// under PolScriptRoot; use x; is ModuleDirectory/x.em.
Resolution Resolve(const ScriptReference& ref, const std::string& includingFile,
                   const CompilerFolders& folders, const PackageIndex& packages, FileSystem& fs);

} // namespace qm
