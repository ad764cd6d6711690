// A line of the compiler's output that points at a place in a script: "path:line:col: error|warning: text".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct CompilerMessage {
    enum class Kind { Error, Warning };
    std::string path;
    std::int32_t line = 0;   // 1-based; 0 for a message that names only its file
    std::int32_t column = 0; // 1-based; 0 with line 0
    Kind kind = Kind::Error;
    std::string text;
};

// The message a line of compiler output holds, or nullopt for every other line
// (the banner, "Compiling: ...", the per-file summary "PATH: N errors, M
// warnings.", "Writing: ...", "Execution aborted due to: ..."). A trailing CR is
// ignored. The path may itself hold colons (a Windows drive), so the place is
// the first ":line:col: error: " or ":line:col: warning: " after a non-empty path.
std::optional<CompilerMessage> ParseCompilerMessage(std::string_view line);

// A message that names no place, only perhaps its file: "PATH: error: text" or
// "PATH: warning: text", the path maybe empty (": error: Unable to read file
// ''."), as the compiler prints a script's failure to use a module or read an
// include. Line and column are 0. Nullopt for a line with neither.
std::optional<CompilerMessage> ParseUnplacedMessage(std::string_view line);

} // namespace qm
