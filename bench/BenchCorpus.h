// The scripts and function names the benchmarks work on: the distribution's corpus when it is there, else
// generated script-like text of the same kind.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace qm::bench {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<fs::path> CorpusFiles(const fs::path& root, const std::string& ext1,
                                         const std::string& ext2) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension();
        if (it->is_regular_file(ec) && (ext == ext1 || ext == ext2)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The functions the POL modules declare (the name before "(" of each
// declaration), in file order; made-up names when the corpus is absent.
inline const std::vector<std::string>& Catalogue() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const std::regex declaration(R"(^([A-Za-z_][A-Za-z0-9_]*)\s*\()");
        for (const fs::path& f : CorpusFiles(fs::path(QM_CORPUS_DIR) / "modules", ".em", ".em")) {
            std::ifstream in(f, std::ios::binary);
            std::smatch m;
            for (std::string line; std::getline(in, line);)
                if (std::regex_search(line, m, declaration)) out.push_back(m[1]);
        }
        if (out.empty()) {
            static const char* const verbs[] = {"Get",  "Set",  "Send", "Create", "Destroy",
                                                "Find", "Move", "List", "Erase"};
            static const char* const nouns[] = {
                "Obj",    "Item",    "Mobile", "Gump",    "Property", "Skill",     "Region",    "Account",
                "Guild",  "Party",   "Packet", "Target",  "Config",   "Data",      "Event",     "Timer",
                "Map",    "Sound",   "Effect", "String",  "Name",     "Attribute", "Vital",     "Boat",
                "Multi",  "Storage", "Script", "Message", "Menu",     "Container", "Equipment", "Spell",
                "Light",  "Weather", "Season", "Path",    "Los",      "Coord",     "Book",      "Prompt",
                "Cursor", "Html",    "File",   "Unicode", "Math"};
            for (const char* noun : nouns)
                for (const char* verb : verbs)
                    if (out.size() < 405) out.push_back(std::string(verb) + noun);
        }
        return out;
    }();
    return names;
}

// n known names: the catalogue's, then as many more as needed made from them
// with a number behind, as a catalogue grown by its user would hold.
inline std::vector<std::string> CatalogueOf(std::size_t n) {
    const std::vector<std::string>& names = Catalogue();
    std::vector<std::string> out(names.begin(), names.begin() + std::ptrdiff_t(std::min(n, names.size())));
    for (std::size_t i = 0; out.size() < n; ++i)
        out.push_back(names[i % names.size()] + std::to_string(i / names.size() + 2));
    return out;
}

// A signature for each name, as the catalogue file gives them.
inline std::vector<std::string> SignaturesOf(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string& name : names)
        out.push_back(name + "(who, byref amount := 0, flags := 0)");
    return out;
}

inline std::string Joined(const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : sep) + item;
    return out;
}

inline std::string CatalogueList() {
    std::string list;
    for (const std::string& name : Catalogue())
        list += (list.empty() ? "" : ",") + name;
    return list;
}

// A megabyte of made-up scripts calling the catalogue, for a clone without the corpus.
inline std::string GeneratedScripts() {
    const std::vector<std::string>& names = Catalogue();
    std::string s;
    for (std::size_t i = 0; s.size() < (1u << 20); ++i) {
        const std::string& f = names[i % names.size()];
        s += "// helper " + std::to_string(i) + " calls " + f + "\n";
        s += "function Helper" + std::to_string(i) + "(who, byref amount := 0)\n";
        s += "\tvar total := " + f + "(who, \"gold\") + amount * " + std::to_string(i % 97) + ";\n";
        s +=
            "\tif (total > 1000) /* too much */\n\t\tSendSysMessage(who, \"Too much: \" + total);\n\tendif\n";
        s += "\treturn total;\nendfunction\n\n";
    }
    return s;
}

inline bool CorpusPresent() {
    return !CorpusFiles(fs::path(QM_CORPUS_DIR) / "classicdistro", ".src", ".inc").empty();
}

// The text with its block comments opened and closed no more: a "/*" typed at
// the top of it then turns the whole rest into comment, the longest run there is.
inline std::string WithoutBlockComments(std::string text) {
    for (const char* mark : {"/*", "*/"})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text[at + (mark[0] == '/' ? 1 : 0)] = ' ';
    return text;
}

// The distribution's scripts one after another with CR LF breaks, repeated up
// to about size bytes and cut after a whole line.
inline std::string Script(std::size_t size) {
    static const std::string raw = [] {
        std::string all;
        for (const fs::path& f : CorpusFiles(fs::path(QM_CORPUS_DIR) / "classicdistro", ".src", ".inc"))
            all += ReadFile(f);
        return all.empty() ? GeneratedScripts() : all;
    }();
    std::string out;
    out.reserve(size + 2);
    while (out.size() < size)
        for (std::size_t i = 0; i < raw.size() && out.size() < size; ++i) {
            if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) out += '\r';
            out += raw[i];
        }
    out.resize(size);
    const std::size_t lastBreak = out.rfind("\r\n");
    if (lastBreak != std::string::npos && lastBreak > size / 2) out.resize(lastBreak + 2);
    return out;
}

} // namespace qm::bench
