/*
 * Turns the text of a module file into catalogue signatures and merges such signatures into an
 * existing list. The text is first cut into statements without comments, then each statement
 * shaped like a name with a bracketed list is split into arguments and rebuilt as an entry. The
 * scanners track strings and bracket depth, so separators inside a default value do not cut it.
 * Merging compares names without letter case, and the entry met first stays.
 */
#include "settings/ModuleImport.h"

#include "settings/Catalogue.h"

#include <cctype>
#include <unordered_set>

namespace qm {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsWordChar(char c) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // above 127 can have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The file's statements, each up to its ";" outside strings and brackets, with
// comments taken out.
std::vector<std::string> Statements(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    // Counts open brackets of all three kinds together, without checking that they match in kind.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = text.find('\n', i);
            if (end == std::string_view::npos) break;
            // The loop's own increment then steps over the line break. The comment leaves one
            // space behind, so the words on either side of it do not grow together.
            i = end;
            current += ' ';
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            // An unclosed comment runs to the end of the text, and the statement begun before it
            // is dropped with it.
            if (end == std::string_view::npos) break;
            i = end + 1;
            current += ' ';
            continue;
        }
        if (c == '"') {
            const std::size_t start = i;
            // A string also ends at a line break, so a missing quote spoils one line and not the
            // rest of the file. A backslash skips the next character, which keeps \" from closing
            // the string.
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i)
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
            current.append(text.substr(start, i - start + (i < text.size() ? 1 : 0)));
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        // A stray closing bracket must not take the depth below zero, or no later ";" would stand
        // at depth 0.
        if ((c == ')' || c == '}' || c == ']') && depth > 0) --depth;
        if (c == ';' && depth == 0) {
            out.push_back(std::move(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // Text after the last ";" is not returned, so a declaration counts only once it is closed.
    return out;
}

// Cuts the argument list at the commas that stand outside strings and brackets.
std::vector<std::string_view> SplitArguments(std::string_view list) {
    // The pieces are views into list and live only as long as its text. The list a, b:={1,2} gives
    // "a" and " b:={1,2}", since the second comma stands at depth 1.
    std::vector<std::string_view> out;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(' || c == '{' || c == '[')
            ++depth;
        else if ((c == ')' || c == '}' || c == ']') && depth > 0)
            --depth;
        else if (c == ',' && depth == 0) {
            out.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece has no comma after it. An empty list would give one empty piece, which is why
    // the caller tests for that first.
    out.push_back(list.substr(start));
    return out;
}

std::string FoldedName(std::string_view entry) {
    std::string name = FunctionNameOf(entry);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

} // namespace

std::vector<std::string> ModuleDeclarations(std::string_view moduleText) {
    std::vector<std::string> entries;
    for (const std::string& statement : Statements(moduleText)) {
        // For "Foo( a, b := 5 )" the name is "Foo", the text inside the brackets "a, b := 5", and
        // the arguments "a" and "b := 5".
        const std::string_view s = Trim(statement);
        std::size_t nameEnd = 0;
        while (nameEnd < s.size() && IsWordChar(s[nameEnd]))
            ++nameEnd;
        if (nameEnd == 0 || std::isdigit(static_cast<unsigned char>(s[0]))) continue;
        const std::string_view name = s.substr(0, nameEnd);
        std::string_view rest = Trim(s.substr(nameEnd));
        // In "const X := 5" the word read as the name is "const" and the rest starts with X, so
        // the statement is passed over.
        if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') continue; // const, use, ...
        const std::string_view inside = Trim(rest.substr(1, rest.size() - 2));
        std::vector<std::string> args;
        if (!inside.empty()) {
            for (std::string_view arg : SplitArguments(inside)) {
                arg = Trim(arg);
                if (arg.find_first_of("(,;") != std::string_view::npos) {
                    // "c := Bar(1,2)" becomes "c". Without ":=" find gives npos and substr keeps
                    // the whole argument.
                    const std::size_t assign = arg.find(":=");
                    arg = Trim(arg.substr(0, assign));
                }
                args.emplace_back(arg);
            }
        }
        entries.push_back(BuildSignature(name, args));
    }
    return entries;
}

std::size_t MergeCatalogueEntries(std::vector<std::string>& lines, const std::vector<std::string>& imported) {
    std::unordered_set<std::string> known;
    for (const std::string& line : lines)
        if (!line.empty()) known.insert(FoldedName(line));
    // Empty elements at the end go first, so new entries follow the last old one directly; empty
    // ones further up stay.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::size_t added = 0;
    for (const std::string& entry : imported) {
        // The insert tests and records in one go, so a name that occurs twice within imported is
        // also added just once.
        if (!known.insert(FoldedName(entry)).second) continue;
        lines.push_back(entry);
        ++added;
    }
    lines.emplace_back();
    return added;
}

} // namespace qm
