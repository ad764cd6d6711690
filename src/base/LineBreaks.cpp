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
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) text += '\r';
        text += bytes[i];
    }
    return text;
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
