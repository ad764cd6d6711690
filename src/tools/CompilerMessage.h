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
    std::int32_t line = 0;   // 1-based
    std::int32_t column = 0; // 1-based
    Kind kind = Kind::Error;
    std::string text;
};

// The message a line of compiler output holds, or nullopt for every other line
// (the banner, "Compiling: ...", the per-file summary "PATH: N errors, M
// warnings.", "Writing: ...", "Execution aborted due to: ..."). A trailing CR is
// ignored. The path may itself hold colons (a Windows drive), so the place is
// the first ":line:col: error: " or ":line:col: warning: " after a non-empty path.
std::optional<CompilerMessage> ParseCompilerMessage(std::string_view line);

} // namespace qm
