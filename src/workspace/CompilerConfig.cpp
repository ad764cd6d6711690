// ecompile.cfg found and read as the compiler's read_config_file and CompilerConfig::Read do it.
#include "workspace/CompilerConfig.h"

#include "platform/CompilerRules.h"
#include "workspace/ConfigText.h"
#include "workspace/PathText.h"

#include <algorithm>
#include <exception>

namespace qm {

namespace {

// The compiler writes every folder with "/" (normalized_dir_form); Windows takes both.
std::string Slashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string Absolute(const std::string& path, const std::string& base, const CompilerEnvironment& env) {
    if (path.empty()) return NormalPath(base);
    const std::string slashed = Slashes(path);
    if (env.isAbsolute(slashed) || base.empty()) return NormalPath(slashed);
    return NormalPath(JoinPath(base, slashed));
}

} // namespace

CompilerFolders ParseEcompileCfg(std::string_view text) {
    const std::vector<ConfigProperty> properties = ReadConfigProperties(text);
    CompilerFolders cfg;
    auto first = [&](const char* key) {
        const std::string* value = FirstValue(properties, key);
        return value ? *value : std::string();
    };
    cfg.ModuleDirectory = first("ModuleDirectory");
    cfg.IncludeDirectory = first("IncludeDirectory");
    cfg.PolScriptRoot = first("PolScriptRoot");
    for (const ConfigProperty& property : properties)
        if (SameName(property.name, "PackageRoot")) cfg.PackageRoot.push_back(property.value);
    return cfg;
}

CompilerSetup ReadCompilerSetup(const std::string& compilerPath, FileSystem& fs,
                                const CompilerEnvironment& env) {
    CompilerSetup setup;
    setup.compilerPath = compilerPath;
    const std::string compilerFolder = FolderOfPath(compilerPath, fs.Separators());
    if (compilerPath.empty() || compilerFolder.empty()) {
        setup.problem = "No compiler is set (Options > Configuration)";
        return setup;
    }

    std::string cfgPath;
    if (std::optional<std::string> named = env.variable("ECOMPILE_CFG_PATH")) {
        cfgPath = Absolute(*named, compilerFolder, env);
    } else {
        cfgPath = JoinPath(compilerFolder, "ecompile.cfg");
        if (!fs.Exists(cfgPath)) {
            setup.problem = "No ecompile.cfg beside the compiler (" + cfgPath + ")";
            auto fromVariable = [&](const char* name) {
                std::optional<std::string> value = env.variable(name);
                return value ? Absolute(*value, compilerFolder, env) : NormalPath(compilerFolder);
            };
            setup.folders.ModuleDirectory = fromVariable("ECOMPILE_PATH_EM");
            setup.folders.IncludeDirectory = fromVariable("ECOMPILE_PATH_INC");
            setup.folders.PolScriptRoot = setup.folders.IncludeDirectory;
            return setup;
        }
    }

    CompilerFolders raw;
    try {
        raw = ParseEcompileCfg(fs.Read(cfgPath));
    } catch (const std::exception& e) {
        setup.problem = e.what();
        return setup;
    }
    setup.cfgPath = NormalPath(cfgPath);
    const std::string base = env.relativeBase(FolderOfPath(cfgPath, fs.Separators()), compilerFolder);
    auto folder = [&](const std::string& value) {
        return value.empty() ? value : Absolute(value, base, env);
    };
    setup.folders.ModuleDirectory = folder(raw.ModuleDirectory);
    // Without the key the compiler joins include names to nothing: they are taken from the folder it runs in.
    setup.folders.IncludeDirectory = Absolute(raw.IncludeDirectory, base, env);
    setup.folders.PolScriptRoot = folder(raw.PolScriptRoot);
    for (const std::string& root : raw.PackageRoot)
        setup.folders.PackageRoot.push_back(folder(root));
    return setup;
}

CompilerEnvironment SystemCompilerEnvironment() {
    return CompilerEnvironment{[](const char* name) { return platform::EnvironmentVariable(name); },
                               [](const std::string& cfgFolder, const std::string& compilerFolder) {
                                   return platform::CompilerRelativeBase(cfgFolder, compilerFolder);
                               },
                               [](std::string_view path) { return platform::IsAbsolutePath(path); }};
}

} // namespace qm
