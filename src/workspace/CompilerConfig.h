// Where POL's compiler finds things: the ecompile.cfg it reads, and the folders that file names.
#pragma once

#include "platform/FileSystem.h"

#include <functional>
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
    bool operator==(const CompilerFolders&) const = default;
};

// The keys as written, the first of each (every PackageRoot line adds a root).
CompilerFolders ParseEcompileCfg(std::string_view text);

// How the compiler set up for a compile finds its folders.
struct CompilerSetup {
    std::string compilerPath;
    // The ecompile.cfg it reads; empty when there is none (then `folders` are its defaults).
    std::string cfgPath;
    // Why there is no ecompile.cfg, or why it cannot be read; empty when it was read.
    std::string problem;
    // Absolute and in the system's separators, without a separator at the end.
    CompilerFolders folders;
    bool operator==(const CompilerSetup&) const = default;
};

// What the compiler's own rules depend on besides the disk.
struct CompilerEnvironment {
    // A variable of the environment the compiler inherits; nullopt when unset.
    std::function<std::optional<std::string>(const char* name)> variable;
    // The folder relative paths of the cfg start from (CompilerRelativeBase).
    std::function<std::string(const std::string& cfgFolder, const std::string& compilerFolder)> relativeBase;
    std::function<bool(std::string_view path)> isAbsolute;
};

// The setup of the compiler at `compilerPath` as it will find it: the file ECOMPILE_CFG_PATH
// names, else the ecompile.cfg in its own folder (which it runs in). Without one, the module
// and include folders are ECOMPILE_PATH_EM and ECOMPILE_PATH_INC or else the compiler's folder,
// the script root is the include folder, and there are no packages. An empty `compilerPath`
// gives no folders at all.
CompilerSetup ReadCompilerSetup(const std::string& compilerPath, FileSystem& fs,
                                const CompilerEnvironment& env);

// This system's environment and path rules.
CompilerEnvironment SystemCompilerEnvironment();

} // namespace qm
