// Colour values as the editor, the settings file and the dialogs pass them around.
#pragma once

#include <array>
#include <cstddef>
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

// The five colours a user sets, in the order the settings record and the
// configuration dialog keep them. Plain text has no class: it is always black.
enum class ColourClass : std::uint8_t { Operators, Reserved, Functions, Strings, Comments };
inline constexpr std::size_t ColourClassCount = 5;

// One colour for each class, indexed by ColourClass.
struct ColourSet {
    std::array<Colour, ColourClassCount> values;

    constexpr Colour& operator[](ColourClass c) { return values[std::size_t(c)]; }
    constexpr Colour operator[](ColourClass c) const { return values[std::size_t(c)]; }
    bool operator==(const ColourSet&) const = default;
};

// The colours of a new installation: red operators, blue reserved words, teal
// functions, magenta strings, green comments.
inline constexpr ColourSet DefaultColours{
    {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 128), RGB(255, 0, 255), RGB(0, 192, 0)}};
inline constexpr Colour NormalColour = RGB(0, 0, 0);

} // namespace qm
