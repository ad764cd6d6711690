/*
 * Plain functions over strings and flags that choose what a path row's file dialog asks for, judge
 * the path it returns, and build or cut the short texts shown in lists and labels. The platform
 * arrives as a parameter instead of a preprocessor test, so both rule sets compile everywhere. The
 * two path functions share one row numbering, and an index other than 0 or 1 is treated as the
 * compiler row.
 */
#include "settings/ConfigRules.h"

#include <algorithm>

namespace qm {

namespace {

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool EndsWith(std::string_view s, std::string_view end) {
    // Only the tail of s is folded, so end must be given in lower case. The size test has to come
    // first: with a longer end the subtraction would wrap and substr would throw.
    return s.size() >= end.size() && Folded(s.substr(s.size() - end.size())) == end;
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

} // namespace

PathSearch PathSearchOf(int index, bool windows) {
    if (windows) {
        switch (index) {
        case 0:
            return {"PoL Server (*.exe)|*.exe|", "pol.exe"};
        case 1:
            return {"UO Client (*.exe)|*.exe|", "Client.exe"};
        default:
            return {"eCompile (*.exe)|*.exe|", "eCompile.exe"};
        }
    }
    switch (index) {
    case 0:
        return {"PoL Server (pol pol.exe POL POL.EXE)|pol pol.exe POL POL.EXE|All files (*)|*|", "pol"};
    case 1:
        return {"UO Client (*)|*|", "client"};
    default:
        return {"eCompile (ecompile ecompile.exe eCompile eCompile.exe)|ecompile ecompile.exe eCompile "
                "eCompile.exe|All files (*)|*|",
                "ecompile"};
    }
}

bool SearchPathAccepts(int index, std::string_view path, bool windows, bool executable) {
    if (windows) {
        switch (index) {
        case 0:
            // The minimum length asks for a folder before the name: C:\pol.exe has exactly 10
            // characters, while a bare pol.exe has 7 and is refused.
            return path.size() >= 10 && EndsWith(path, "pol.exe");
        case 1:
            return path.size() >= 13 && EndsWith(path, ".exe");
        default:
            return path.size() >= 15 && EndsWith(path, "ecompile.exe");
        }
    }
    // A bare proposed name, as a cancelled dialog leaves it, is no full path.
    if (path.empty() || path.front() != '/') return false;
    const std::string name = Folded(FileNameOf(path));
    switch (index) {
    case 0:
        return name == "pol" || name == "pol.exe";
    case 1:
        return !name.empty() && (executable || EndsWith(name, ".exe"));
    default:
        return name == "ecompile" || name == "ecompile.exe";
    }
}

std::string LabelPosText(int position, int count) {
    return std::to_string(position) + ":" + std::to_string(count);
}

std::string ArgumentEntry(std::string_view name, std::string_view type) {
    return std::string(name) + " as " + std::string(type);
}

std::pair<std::string, std::string> SplitArgumentEntry(std::string_view entry) {
    // The first " as " decides, so "x as y as z" gives "x" and "y as z"; cut + 4 steps over the
    // four characters of the separator.
    const std::size_t cut = entry.find(" as ");
    if (cut == std::string_view::npos) return {std::string(entry), std::string()};
    return {std::string(entry.substr(0, cut)), std::string(entry.substr(cut + 4))};
}

} // namespace qm
