// Columns as the compiler counts them: characters in a UTF-8 line, bytes in any other.
#include "base/CompilerColumns.h"

namespace qm {

namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 where none starts
// (a stray byte, a cut or an overlong sequence, a surrogate, past U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// Whether the text is UTF-8 with at least one character beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view text) {
    bool beyond = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) return false;
        beyond = beyond || length > 1;
        i += length;
    }
    return beyond;
}

} // namespace

std::size_t CompilerColumnOffset(std::string_view line, std::int32_t column) {
    const std::size_t before = std::size_t(column > 0 ? column - 1 : 0);
    if (IsUtf8BeyondAscii(line)) {
        // The compiler counts a UTF-8 line's columns in characters, not bytes.
        std::size_t at = 0;
        for (std::size_t n = 0; n < before && at < line.size(); ++n)
            at += Utf8Length(line, at);
        return at;
    }
    return before < line.size() ? before : line.size();
}

} // namespace qm
