// UTF-8 with every stray byte kept visible, and Qt's file-name encoding back.
#include "documents/qt/DisplayName.h"

#include "base/Cp1252.h"

namespace qm {

namespace {

// The length of the valid UTF-8 sequence at s[i], or 0.
std::size_t SequenceAt(const std::string& s, std::size_t i) {
    // Through unsigned char, since a signed char would make bytes from 0x80 up negative and fail
    // the range tests.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    char32_t min = 0;
    if (b < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 would pass U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, min = 0x10000;
    else
        return 0;
    if (i + n > s.size()) return 0;
    // Keeps the lead byte's payload: five bits for n = 2, four for 3, three for 4.
    char32_t c = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past Unicode's end.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

} // namespace

QString DisplayName(const std::string& bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = SequenceAt(bytes, i);
        if (n == 0) {
            const char32_t c = Cp1252ToUnicode(static_cast<unsigned char>(bytes[i]));
            out += QString::fromUcs4(&c, 1);
            // Only one byte is skipped, so the bytes after a broken lead are tried again on their
            // own.
            ++i;
            continue;
        }
        out += QString::fromUtf8(bytes.data() + i, qsizetype(n));
        i += n;
    }
    return out;
}

} // namespace qm
