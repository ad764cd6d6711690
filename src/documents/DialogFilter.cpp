// Translation of "Description|pattern|" filter lists to Qt's ";;" lists.
#include "documents/DialogFilter.h"

#include <vector>

namespace qm {

namespace {

// Text after the last bar makes no part, so "A|*.src|" gives two parts. An empty piece between two
// bars is kept, which holds descriptions at even and patterns at odd positions.
std::vector<std::string> SplitAtBars(std::string_view s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t bar = s.find('|', start);
        if (bar == std::string_view::npos) bar = s.size();
        parts.emplace_back(s.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

} // namespace

std::string ToQtFilter(std::string_view commonDialogFilter) {
    std::vector<std::string> parts = SplitAtBars(commonDialogFilter);
    std::string qt;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string patterns = i + 1 < parts.size() ? parts[i + 1] : std::string();
        for (char& c : patterns)
            if (c == ';') c = ' ';
        std::string entry = parts[i];
        // "POL eScript (*.src)" already shows its pattern and stays as it is; "Scripts" with
        // "*.a;*.b" becomes "Scripts (*.a *.b)". A description without a pattern passes unaltered.
        if (!patterns.empty() && entry.find("(" + patterns + ")") == std::string::npos)
            entry += " (" + patterns + ")";
        if (!qt.empty()) qt += ";;";
        qt += entry;
    }
    return qt;
}

} // namespace qm
