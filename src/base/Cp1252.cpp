/*
 * Converts between Windows-1252 bytes and Unicode through one table, indexed one way and searched
 * the other, so every byte survives a round trip.
 */
#include "base/Cp1252.h"

namespace qm {

namespace {
// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char32_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0 && High[byte - 0x80] != 0) return High[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(char32_t ch) {
    // NUL must leave here, or it would equal the table's first 0 marker and come back as 0x81.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return int(ch);
    for (int i = 0; i < 32; ++i)
        if (High[i] == ch || (High[i] == 0 && ch == char32_t(0x80 + i))) return 0x80 + i;
    // U+0080 ends here, since byte 0x80 is taken by U+20AC.
    return -1;
}

} // namespace qm
