// Counts line breaks as the editor's box does: CR LF is one, a lone CR or LF one each.
#include "mainwindow/GoToLine.h"

namespace qm {

namespace {

// The position after the line break that starts at i, or i when none does.
std::size_t AfterBreak(std::string_view text, std::size_t i) {
    if (text[i] == '\r') return (i + 1 < text.size() && text[i + 1] == '\n') ? i + 2 : i + 1;
    if (text[i] == '\n') return i + 1;
    return i;
}

} // namespace

std::int32_t LineStartPosition(std::string_view text, std::int32_t line) {
    std::size_t start = 0;
    for (std::int32_t current = 1; current < line;) {
        std::size_t i = start;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        if (i == text.size()) break; // the last line
        start = AfterBreak(text, i);
        ++current;
    }
    return static_cast<std::int32_t>(start);
}

std::int32_t LineCount(std::string_view text) {
    std::int32_t lines = 1;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t next = AfterBreak(text, i);
        if (next != i) {
            ++lines;
            i = next;
        } else {
            ++i;
        }
    }
    return lines;
}

} // namespace qm
