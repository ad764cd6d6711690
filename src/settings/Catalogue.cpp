/*
 * Converts catalogue bytes to lines and back, takes entries apart and rebuilds them, and finds an
 * entry's place in a sorted list. The functions share no state; the line vector passes between
 * them, with an empty element at its end that the reader adds, the writer drops and
 * BuildCatalogueTexts skips. SplitSignature reads back what BuildSignature writes as long as the
 * name holds no "(" and the arguments hold neither "(" nor ",".
 */
#include "settings/Catalogue.h"

#include <algorithm>

namespace qm {

std::vector<std::string> ReadCatalogueLines(std::string_view bytes) {
    // The last element is the line being filled, and each line found adds a new empty one. So "a"
    // CR LF "b" gives a, b and an empty element, with or without a line break after b.
    std::vector<std::string> lines(1);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            lines.back() = std::string(bytes.substr(i));
            lines.emplace_back();
            break;
        }
        lines.back() = std::string(bytes.substr(i, end - i));
        lines.emplace_back();
        i = end + 1;
        if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
    }
    return lines;
}

std::string WriteCatalogueLines(const std::vector<std::string>& lines) {
    std::string out;
    // Written as i + 1 because size() - 1 would wrap around on an empty vector.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        out += lines[i];
        out += "\r\n";
    }
    return out;
}

std::string FunctionNameOf(std::string_view signature) {
    return std::string(signature.substr(0, signature.find('(')));
}

bool HoldsCatalogueSeparator(std::string_view text) {
    return text.find_first_of("(,;") != std::string_view::npos;
}

CatalogueTexts BuildCatalogueTexts(const std::vector<std::string>& lines) {
    CatalogueTexts t;
    bool first = true;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        // "f,g(x)" is left out, while "f(a,b)" stays, since its comma comes after the name.
        if (line.find(';') != std::string::npos || FunctionNameOf(line).find(',') != std::string::npos)
            continue;
        // A flag rather than a test for empty names, because an entry such as "(x)" adds an empty
        // name and still needs a separator after it.
        if (!first) {
            t.names += ',';
            t.signatures += ';';
        }
        first = false;
        t.names += FunctionNameOf(line);
        t.signatures += line;
    }
    return t;
}

namespace {

unsigned char FoldAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

} // namespace

bool CatalogueLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y) return x < y;
    }
    // Reached when one text is the start of the other, case aside: the shorter goes first. Only
    // texts of equal length go on to the byte comparison.
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y;
    }
    return false;
}

std::size_t CatalogueInsertIndex(const std::vector<std::string>& sorted, std::string_view entry) {
    // The list must already be in CatalogueLess order, or the binary search gives a meaningless
    // place.
    const auto at =
        std::upper_bound(sorted.begin(), sorted.end(), entry,
                         [](std::string_view e, const std::string& s) { return CatalogueLess(e, s); });
    return std::size_t(at - sorted.begin());
}

Signature SplitSignature(std::string_view entry) {
    Signature s;
    const std::size_t open = entry.find('(');
    if (open == std::string_view::npos) {
        s.name = std::string(entry);
        return s;
    }
    s.name = std::string(entry.substr(0, open));
    std::string_view rest = entry.substr(open + 1);
    rest = rest.substr(0, rest.find('('));
    if (rest.empty()) return s;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = rest.find(',', start);
        if (comma == std::string_view::npos) {
            std::string last(rest.substr(start));
            // The character dropped is normally the ")", but it is not checked. So "f(a, b)" gives
            // "a" and " b", and "f()" gives one empty argument.
            if (!last.empty()) last.pop_back();
            s.args.push_back(std::move(last));
            break;
        }
        s.args.emplace_back(rest.substr(start, comma - start));
        start = comma + 1;
    }
    return s;
}

std::string BuildSignature(std::string_view name, const std::vector<std::string>& args) {
    std::string out(name);
    out += '(';
    // Leaving the bracket open keeps no arguments, "f(", apart from one empty argument, "f()".
    if (args.empty()) return out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ',';
        out += args[i];
    }
    out += ')';
    return out;
}

} // namespace qm
