// The Windows-1252 code page: how a script byte is shown, and back.
#pragma once

#include <cstdint>

namespace qm {

// The character a byte stands for. Bytes that 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) and control bytes map to their Latin-1 code point.
char32_t Cp1252ToUnicode(unsigned char byte);

// The byte for a character, or -1 when the code page has none.
int UnicodeToCp1252(char32_t ch);

} // namespace qm
