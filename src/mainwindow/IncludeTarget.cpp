// The compiler's rules for include and use names: beside the script, the include folder, a package, the
// script root, the module folder.
#include "mainwindow/IncludeTarget.h"

#include <sstream>
#include <stdexcept>

namespace qm {

namespace {

// Folds ASCII letters only, whatever the locale; bytes above 127 must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Returns a view into s, so the text behind it must outlive the result.
std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Splits "Key=Value" or "Key Value"; false for a line that is neither.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line.substr(0, 2) == "//") return false;
    // The first blank or "=" ends the key. "PackageRoot = C:\pkg" is cut at the blank, and the "="
    // left in front of the value is dropped below. "Name=" succeeds with an empty value, while
    // "Name" alone is refused.
    const std::size_t cut = line.find_first_of("= \t");
    if (cut == std::string_view::npos) return false;
    key = Trim(line.substr(0, cut));
    std::string_view rest = Trim(line.substr(cut));
    if (!rest.empty() && rest[0] == '=') rest = Trim(rest.substr(1));
    value = rest;
    return !key.empty();
}

// A dot counts only in the last part of the name: "a.b/c" has no extension, nor has
// ":my.pkg:util", because a separator or colon follows the dot.
bool HasExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && name.find_first_of("/\\:", dot) == std::string::npos;
}

} // namespace

// A later line replaces an earlier one for the three single folders, and unknown keys are skipped.
// The carriage return that getline leaves on CR LF files is trimmed in KeyValue.
CompilerFolders ParseEcompileCfg(std::string_view text) {
    CompilerFolders cfg;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view key, value;
        if (!KeyValue(line, key, value)) continue;
        if (SameIgnoringCase(key, "ModuleDirectory"))
            cfg.ModuleDirectory = value;
        else if (SameIgnoringCase(key, "IncludeDirectory"))
            cfg.IncludeDirectory = value;
        else if (SameIgnoringCase(key, "PolScriptRoot"))
            cfg.PolScriptRoot = value;
        else if (SameIgnoringCase(key, "PackageRoot"))
            cfg.PackageRoot.emplace_back(value);
    }
    return cfg;
}

std::optional<ScriptReference> ReferenceOnLine(std::string_view line) {
    line = Trim(line);
    // The word must be followed by a blank or a quote, so "includes" or "used" does not match.
    // Requiring a longer line keeps the index of that next character in range.
    auto keyword = [&](std::string_view word) {
        return line.size() > word.size() && SameIgnoringCase(line.substr(0, word.size()), word) &&
               (line[word.size()] == ' ' || line[word.size()] == '\t' || line[word.size()] == '"');
    };
    if (keyword("include")) {
        std::string_view rest = Trim(line.substr(7));
        if (rest.size() < 2 || rest[0] != '"') return std::nullopt;
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        // The semicolon is required, but whatever follows it, such as a comment, is ignored.
        if (Trim(rest.substr(close + 1)).substr(0, 1) != ";") return std::nullopt;
        return ScriptReference{false, std::string(rest.substr(1, close - 1))};
    }
    if (keyword("use")) {
        std::string_view rest = Trim(line.substr(3));
        const std::size_t semi = rest.find(';');
        if (semi == std::string_view::npos) return std::nullopt;
        std::string_view name = Trim(rest.substr(0, semi));
        // A blank or quote inside the name means this is no plain module name, so `use "os";`
        // gives no reference.
        if (name.empty() || name.find_first_of(" \t\"") != std::string_view::npos) return std::nullopt;
        return ScriptReference{true, std::string(name)};
    }
    return std::nullopt;
}

// A folder that already ends in either kind of slash gets no second one; an empty folder gives the
// name alone.
std::string IncludeFinder::Join(const std::string& folder, const std::string& name) const {
    if (folder.empty()) return name;
    const char last = folder.back();
    if (last == '/' || last == '\\') return folder + name;
    return folder + folders_.Separator() + name;
}

// Searches depth first and checks a folder's own pkg.cfg before its subfolders, so an outer
// package wins over a nested one of the same name.
std::string IncludeFinder::SearchPackages(const std::string& folder, const std::string& name, int depth) {
    // Packages nest (pkg/systems/combat); a depth limit keeps a looping link from running away.
    if (depth > 8) return "";
    std::vector<FolderItem> items;
    try {
        // A folder that cannot be listed counts as holding no package, which lets the search go on
        // with its siblings.
        items = folders_.List(folder);
    } catch (const std::exception&) {
        return "";
    }
    for (const FolderItem& item : items) {
        // The file is then opened by the name as listed, which matters on disks that distinguish
        // letter case.
        if (item.isFolder || !SameIgnoringCase(item.name, "pkg.cfg")) continue;
        try {
            std::string_view key, value;
            std::istringstream lines(fs_.Read(Join(folder, item.name)));
            std::string line;
            while (std::getline(lines, line))
                if (KeyValue(line, key, value) && SameIgnoringCase(key, "Name") &&
                    SameIgnoringCase(value, name))
                    return folder;
        } catch (const std::exception&) {
            // An unreadable pkg.cfg names no package.
        }
    }
    for (const FolderItem& item : items) {
        if (!item.isFolder) continue;
        std::string found = SearchPackages(Join(folder, item.name), name, depth + 1);
        if (!found.empty()) return found;
    }
    return "";
}

// Roots are searched in the order given, each to the end before the next. Nothing is cached, so
// every call reads the folders again.
std::string IncludeFinder::PackageFolder(const std::string& name, const std::vector<std::string>& roots) {
    for (const std::string& root : roots) {
        std::string found = SearchPackages(root, name, 0);
        if (!found.empty()) return found;
    }
    return "";
}

// Collects the possible paths in order of precedence and returns the first that exists; changing
// the order of the push_back calls changes which file wins.
std::string IncludeFinder::Find(const ScriptReference& ref, const std::string& scriptPath,
                                const CompilerFolders& cfg) {
    std::vector<std::string> candidates;
    std::string name = ref.name;
    if (ref.isUse) {
        if (!HasExtension(name)) name += ".em";
        if (!cfg.ModuleDirectory.empty()) candidates.push_back(Join(cfg.ModuleDirectory, name));
    } else {
        if (!HasExtension(name)) name += ".inc";
        // Tested before the single colon, which would match this form too. "::scripts/util"
        // becomes "scripts/util.inc" under PolScriptRoot.
        if (name.size() > 2 && name[0] == ':' && name[1] == ':') {
            if (!cfg.PolScriptRoot.empty()) candidates.push_back(Join(cfg.PolScriptRoot, name.substr(2)));
        } else if (name.size() > 1 && name[0] == ':') {
            const std::size_t close = name.find(':', 1);
            if (close != std::string::npos) {
                // ":combat:hit" has become ":combat:hit.inc" by now, giving package "combat" and
                // rest "hit.inc", looked for in the package folder and then in its "include"
                // subfolder.
                const std::string pkg = name.substr(1, close - 1);
                const std::string rest = name.substr(close + 1);
                const std::string folder = PackageFolder(pkg, cfg.PackageRoot);
                if (folder.empty())
                    throw std::runtime_error("No package \"" + pkg + "\" under the package roots");
                candidates.push_back(Join(folder, rest));
                candidates.push_back(Join(Join(folder, "include"), rest));
            }
        } else {
            const std::size_t slash = scriptPath.find_last_of("/\\");
            // The slash is kept with the folder, so Join adds none and the script's own separator
            // style survives. A script path without a folder skips this candidate.
            if (slash != std::string::npos) candidates.push_back(Join(scriptPath.substr(0, slash + 1), name));
            if (!cfg.IncludeDirectory.empty()) candidates.push_back(Join(cfg.IncludeDirectory, name));
        }
    }
    for (const std::string& path : candidates)
        if (fs_.Exists(path)) return path;
    // Names the reference both as written and with the extension added, as in "Cannot find util
    // (include util.inc)".
    throw std::runtime_error("Cannot find " + ref.name + (ref.isUse ? " (module " : " (include ") + name +
                             ")");
}

} // namespace qm
