// Colour values as the editor, the settings file and the dialogs pass them around.
#pragma once

#include <cstdint>

namespace qm {

// 0x00BBGGRR: red in the low byte, as the settings record stores colours.
using Colour = std::uint32_t;

constexpr Colour RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Colour(r) | (Colour(g) << 8) | (Colour(b) << 16);
}
constexpr std::uint8_t RedOf(Colour c) {
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Colour c) {
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Colour c) {
    return std::uint8_t((c >> 16) & 0xFF);
}

} // namespace qm
