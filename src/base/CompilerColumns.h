// Where a compiler message's column falls in the bytes of its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm {

// The byte offset in `line` (no line break) of 1-based `column` as POL's
// compiler counts it: in characters where the line is UTF-8 and more than
// ASCII, in bytes (one a character, Windows-1252) otherwise. A column past the
// line's end is its end; 0 or less is its start.
std::size_t CompilerColumnOffset(std::string_view line, std::int32_t column);

} // namespace qm
