// The compiler's rules for include and use names: beside the script, the include folder, a package, the
// script root, the module folder.
#include "workspace/IncludeResolver.h"

#include "workspace/ConfigText.h"
#include "workspace/PathText.h"

namespace qm {

namespace {

// Turns one line of script text into a reference and a reference into a file path. ReferenceOnLine
// parses the line and yields the name as written, and Resolve adds the extension, picks the search
// rule from the name's leading colons and builds the candidate paths. FirstThatExists then tests
// those candidates in order, so their order in the list is their precedence. Failures come back as
// a Resolution with an empty path and a reason in `why`.
std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The loop goes on after the first hit so that a later hit can be noted in `found`; the path
// itself stays that of the earliest candidate.
Resolution FirstThatExists(const std::vector<std::string>& candidates, const std::string& what,
                           FileSystem& fs) {
    Resolution result;
    for (const std::string& candidate : candidates) {
        if (!fs.Exists(candidate)) continue;
        if (result.path.empty())
            result.path = NormalPath(candidate);
        else
            result.found = "Found " + result.path + " and " + NormalPath(candidate) + ": the first is used";
    }
    if (!result.path.empty()) return result;
    result.why = "Cannot find " + what + ": looked for";
    for (std::size_t i = 0; i < candidates.size(); ++i)
        result.why += (i ? " and " : " ") + NormalPath(candidates[i]);
    return result;
}

} // namespace

std::optional<ScriptReference> ReferenceOnLine(std::string_view line) {
    line = Trim(line);
    // The character after the word must be a blank or a quote, so `user := 1;` is not taken for
    // `use`, while `include"util";` is accepted. The size test comes first because it keeps
    // line[word.size()] in range.
    auto keyword = [&](std::string_view word) {
        return line.size() > word.size() && SameName(line.substr(0, word.size()), word) &&
               (line[word.size()] == ' ' || line[word.size()] == '\t' || line[word.size()] == '"');
    };
    if (keyword("include")) {
        std::string_view rest = Trim(line.substr(7));
        if (!rest.empty() && rest[0] != '"') {
            // The compiler takes a bare name as well: include util;
            const std::size_t semi = rest.find(';');
            if (semi == std::string_view::npos) return std::nullopt;
            const std::string_view name = Trim(rest.substr(0, semi));
            // A bare name may hold no blank or quote: `include a b;` is no reference.
            if (name.empty() || name.find_first_of(" \t\"") != std::string_view::npos) return std::nullopt;
            return ScriptReference{false, std::string(name)};
        }
        // This also covers an empty rest, which skips the bare-name branch above.
        if (rest.size() < 2) return std::nullopt;
        const std::size_t close = rest.find('"', 1);
        // A close at 1 is the empty name `""`. For `"util";` the close is at 5 and the name is the
        // 4 characters from 1.
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        // Only blanks may stand between the quote and the ";". When nothing follows, the
        // one-character view is empty and the line is refused.
        if (Trim(rest.substr(close + 1)).substr(0, 1) != ";") return std::nullopt;
        return ScriptReference{false, std::string(rest.substr(1, close - 1))};
    }
    if (keyword("use")) {
        std::string_view rest = Trim(line.substr(3));
        const std::size_t semi = rest.find(';');
        if (semi == std::string_view::npos) return std::nullopt;
        std::string_view name = Trim(rest.substr(0, semi));
        // Quotes come off only as a pair; a lone one stays in the name and is refused by the next
        // test.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        if (name.empty() || name.find_first_of(" \t\"") != std::string_view::npos) return std::nullopt;
        return ScriptReference{true, std::string(name)};
    }
    return std::nullopt;
}

Resolution Resolve(const ScriptReference& ref, const std::string& includingFile,
                   const CompilerFolders& folders, const PackageIndex& packages, FileSystem& fs) {
    Resolution none;
    if (ref.isUse) {
        const std::string file = ref.name + ".em";
        if (folders.ModuleDirectory.empty()) {
            none.why = "Cannot find module " + file + ": the compiler has no ModuleDirectory";
            return none;
        }
        return FirstThatExists({JoinPath(folders.ModuleDirectory, file)}, "module " + file, fs);
    }

    const std::string file = ref.name + ".inc";
    const std::string what = "include " + Quoted(ref.name);
    // Indexing is valid even for an empty name, since ".inc" has been added.
    if (file[0] != ':') {
        // Beside the including file, then the include folder; only the first found counts.
        std::vector<std::string> candidates;
        const std::string here = FolderOfPath(includingFile, fs.Separators());
        if (!here.empty()) candidates.push_back(JoinPath(here, file));
        if (!folders.IncludeDirectory.empty()) candidates.push_back(JoinPath(folders.IncludeDirectory, file));
        Resolution result = FirstThatExists(candidates, what, fs);
        // The note about a second file is dropped here, so only a package include can carry one.
        result.found.clear();
        return result;
    }
    // "::util" has become "::util.inc", and dropping two characters leaves "util.inc" below
    // PolScriptRoot.
    if (file.size() > 1 && file[1] == ':') {
        if (folders.PolScriptRoot.empty()) {
            none.why = "Cannot find " + what + ": the compiler has no PolScriptRoot";
            return none;
        }
        return FirstThatExists({JoinPath(folders.PolScriptRoot, file.substr(2))}, what, fs);
    }
    // Position 1 is known not to be a colon here, so the search starts at 2. In ":pkg:util.inc" it
    // finds 4, which gives the package "pkg" and the path "util.inc".
    const std::size_t second = file.find(':', 2);
    if (second == std::string::npos) {
        none.why = "Cannot read " + what + ": a package's file is written :package:file";
        return none;
    }
    const std::string name = file.substr(1, second - 1);
    const std::string path = file.substr(second + 1);
    std::string why;
    const Package* package = packages.Find(name, &why);
    if (!package) {
        none.why = "Cannot find " + what + ": " + why;
        return none;
    }
    // The package's own folder comes first, so a file there hides one of the same name in
    // include/; FirstThatExists then reports both.
    return FirstThatExists(
        {JoinPath(package->folder, path), JoinPath(JoinPath(package->folder, "include"), path)}, what, fs);
}

} // namespace qm
