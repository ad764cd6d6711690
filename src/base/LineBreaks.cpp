// Line-break detection and the two conversions between file bytes and box text.
#include "base/LineBreaks.h"

namespace qm {

LineBreak DetectLineBreak(std::string_view bytes, LineBreak fallback) {
    std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) return fallback;
    return lf > 0 && bytes[lf - 1] == '\r' ? LineBreak::CRLF : LineBreak::LF;
}

std::string FileBytesToBoxText(std::string_view bytes, LineBreak style) {
    if (style == LineBreak::CRLF) return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    // Whole stretches up to each LF at a time: a script is read at every open.
    std::size_t from = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', lf + 1)) {
        text.append(bytes.data() + from, lf - from);
        if (lf == 0 || bytes[lf - 1] != '\r') text += '\r';
        from = lf;
    }
    text.append(bytes.data() + from, bytes.size() - from);
    return text;
}

void FileBytesToBoxTextInPlace(std::string& bytes, LineBreak style) {
    if (style == LineBreak::CRLF) return;
    std::size_t lone = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', lf + 1))
        if (lf == 0 || bytes[lf - 1] != '\r') ++lone;
    if (lone == 0) return;
    // From the end backwards, each byte to its place once the CRs before it are
    // counted in: what is still to move lies below `from`, untouched.
    std::size_t from = bytes.size();
    bytes.resize(from + lone);
    std::size_t to = bytes.size();
    while (from > 0) {
        const char c = bytes[--from];
        bytes[--to] = c;
        if (c == '\n' && (from == 0 || bytes[from - 1] != '\r')) bytes[--to] = '\r';
    }
}

std::string BoxTextToFileBytes(std::string_view text, LineBreak style) {
    if (style == LineBreak::CRLF) return std::string(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        bytes += text[i];
    }
    return bytes;
}

} // namespace qm
