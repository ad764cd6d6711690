// Compile.bat: written as the command interpreter reads it, and read back the same way.
#include "tools/CompileBatch.h"

namespace qm {

namespace {

constexpr std::string_view FirstLine = "@echo off\r\n";
constexpr std::string_view LastLine = "pause";

// One quoted argument at the start of `rest`, consumed from it; nullopt when
// `rest` does not start with one or a "%" inside stands alone (the interpreter
// would expand it as a variable, and CompileBatchText never writes one).
std::optional<std::string> TakeQuoted(std::string_view& rest) {
    if (rest.empty() || rest.front() != '"') return std::nullopt;
    std::string text;
    std::size_t i = 1;
    for (;; ++i) {
        if (i >= rest.size()) return std::nullopt;
        const char c = rest[i];
        if (c == '"') break;
        if (c == '%') {
            if (i + 1 >= rest.size() || rest[i + 1] != '%') return std::nullopt;
            ++i;
        }
        text += c;
    }
    // An empty pair of quotes is never written: an empty text is written as nothing.
    if (text.empty()) return std::nullopt;
    rest.remove_prefix(i + 1);
    return text;
}

} // namespace

std::string BatchArgument(std::string_view text) {
    if (text.empty()) return {};
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    out += '"';
    return out;
}

bool PassesAsBatchArgument(std::string_view text) {
    return text.find_first_of("\"\r\n") == std::string_view::npos &&
           text.find('\0') == std::string_view::npos;
}

std::string CompileBatchText(std::string_view compilePath, const std::vector<std::string>& args) {
    std::string text(FirstLine);
    text += BatchArgument(compilePath);
    text += ' ';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ' ';
        text += BatchArgument(args[i]);
    }
    text += "\r\n";
    text += LastLine;
    return text;
}

std::string CompileBatchText(std::string_view compilePath, std::string_view args) {
    return CompileBatchText(compilePath, std::vector<std::string>{std::string(args)});
}

std::optional<BatchCommand> ReadCompileBatch(std::string_view bytes) {
    if (!bytes.starts_with(FirstLine) || !bytes.ends_with(LastLine)) return std::nullopt;
    bytes.remove_prefix(FirstLine.size());
    bytes.remove_suffix(LastLine.size());
    if (!bytes.ends_with("\r\n")) return std::nullopt;
    bytes.remove_suffix(2);
    std::string_view line = bytes;
    if (line.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;

    BatchCommand command;
    std::optional<std::string> program = TakeQuoted(line);
    if (!program || !line.starts_with(' ')) return std::nullopt;
    line.remove_prefix(1);
    command.program = std::move(*program);
    while (!line.empty()) {
        std::optional<std::string> argument = TakeQuoted(line);
        if (!argument) return std::nullopt;
        command.arguments.push_back(std::move(*argument));
        if (line.empty()) break;
        // One space between arguments, and none after the last.
        if (line.size() < 2 || line[0] != ' ') return std::nullopt;
        line.remove_prefix(1);
    }
    return command;
}

} // namespace qm
