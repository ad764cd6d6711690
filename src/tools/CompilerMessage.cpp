// Finds the place a compiler message names, and nothing in lines that only look like one.
#include "tools/CompilerMessage.h"

namespace qm {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A positive number of at most nine digits at the start of `rest`, consumed.
std::optional<std::int32_t> TakeNumber(std::string_view& rest) {
    std::size_t n = 0;
    while (n < rest.size() && IsDigit(rest[n]))
        ++n;
    // Nine digits reach at most 999999999, which fits an int32, so the loop below cannot overflow;
    // ten digits could. A longer run is refused whole, not cut, and a refusal leaves `rest`
    // untouched.
    if (n == 0 || n > 9) return std::nullopt;
    std::int32_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = value * 10 + (rest[i] - '0');
    // Places count from 1, and 0 is kept for messages without a place.
    if (value == 0) return std::nullopt;
    rest.remove_prefix(n);
    return value;
}

// Consumes `prefix` only when it matches, so MessageAt can try "error: " and then "warning: " on
// the same text.
bool Take(std::string_view& rest, std::string_view prefix) {
    if (!rest.starts_with(prefix)) return false;
    rest.remove_prefix(prefix.size());
    return true;
}

// The message when `line` has its place right after path `line[0, colon)`.
std::optional<CompilerMessage> MessageAt(std::string_view line, std::size_t colon) {
    // For "C:\a.src:12:5: error: x", colon 1 fails because a backslash follows it; colon 8 gives
    // row 12, column 5 and the text "x".
    std::string_view rest = line.substr(colon + 1);
    const std::optional<std::int32_t> row = TakeNumber(rest);
    if (!row || !Take(rest, ":")) return std::nullopt;
    const std::optional<std::int32_t> column = TakeNumber(rest);
    if (!column || !Take(rest, ": ")) return std::nullopt;
    CompilerMessage message;
    if (Take(rest, "error: "))
        message.kind = CompilerMessage::Kind::Error;
    else if (Take(rest, "warning: "))
        message.kind = CompilerMessage::Kind::Warning;
    else
        return std::nullopt;
    message.path = std::string(line.substr(0, colon));
    message.line = *row;
    message.column = *column;
    message.text = std::string(rest);
    return message;
}

} // namespace

std::optional<CompilerMessage> ParseCompilerMessage(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The search starts at 1 so that the path is never empty, and the first colon with a full
    // place after it wins.
    for (std::size_t colon = line.find(':', 1); colon != std::string_view::npos;
         colon = line.find(':', colon + 1))
        if (std::optional<CompilerMessage> message = MessageAt(line, colon)) return message;
    return std::nullopt;
}

// Meant for lines ParseCompilerMessage has refused: given "a.src:12:5: error: x", it would take
// "a.src:12:5" as the path.
std::optional<CompilerMessage> ParseUnplacedMessage(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t error = line.find(": error: ");
    const std::size_t warning = line.find(": warning: ");
    if (error == std::string_view::npos && warning == std::string_view::npos) return std::nullopt;
    CompilerMessage message;
    // When both markers occur, the earlier one decides the kind; the later one is part of the
    // message text.
    const bool isError =
        warning == std::string_view::npos || (error != std::string_view::npos && error < warning);
    const std::size_t at = isError ? error : warning;
    message.kind = isError ? CompilerMessage::Kind::Error : CompilerMessage::Kind::Warning;
    message.path = std::string(line.substr(0, at));
    // 9 and 11 are the lengths of ": error: " and ": warning: ".
    message.text = std::string(line.substr(at + (isError ? 9 : 11)));
    return message;
}

} // namespace qm
