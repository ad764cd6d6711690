// Search > Go to Line: where a line of the script begins.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm {

// The caret position (0-based, a CR LF counting two) at the start of the 1-based
// `line` of `text`. A line past the end gives the last line's start, one below 1
// the first's.
std::int32_t LineStartPosition(std::string_view text, std::int32_t line);

// How many lines the text has: line breaks (CR LF, or a lone CR or LF) plus one.
std::int32_t LineCount(std::string_view text);

} // namespace qm
