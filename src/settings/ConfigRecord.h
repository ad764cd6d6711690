// The settings record and its 428-byte form in "Config.cfg".
#pragma once

#include "base/Colour.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The record keeps colours as signed 32-bit values, in ColourClass order.
constexpr std::array<std::int32_t, ColourClassCount> RecordColours(const ColourSet& colours) {
    std::array<std::int32_t, ColourClassCount> out{};
    for (std::size_t i = 0; i < ColourClassCount; ++i)
        out[i] = std::int32_t(colours.values[i]);
    return out;
}
constexpr ColourSet ColoursOfRecord(const std::array<std::int32_t, ColourClassCount>& colors) {
    ColourSet out{};
    for (std::size_t i = 0; i < ColourClassCount; ++i)
        out.values[i] = Colour(colors[i]);
    return out;
}

struct ConfigRecord {
    static constexpr std::size_t TextFieldSize = 100;
    static constexpr std::size_t RecordSize = 428;

    // Fixed 100-character fields, space-filled; readers trim them.
    std::string ServerPath = std::string(TextFieldSize, ' ');
    std::string ClientPath = std::string(TextFieldSize, ' ');
    std::string CompilerPath = std::string(TextFieldSize, ' ');
    std::string LastDir = std::string(TextFieldSize, ' ');
    // Operators, reserved words, functions, strings, comments.
    std::array<std::int32_t, ColourClassCount> Colors = RecordColours(DefaultColours);
    // AutoComplete, Show Args, .src association, .inc association.
    std::array<std::int16_t, 4> Options{0, 0, 0, 0};
};

// A value filled with spaces or cut to exactly 100 characters.
std::string FixedField(std::string_view value);

// The record as the 428 bytes of the file: little-endian integers, no header.
std::string SerializeConfig(const ConfigRecord& record);

// Reads the first record of a file's bytes. Fields beyond a short file's end
// keep the values they have in `base`.
ConfigRecord ParseConfig(std::string_view bytes, ConfigRecord base = {});

// Number of whole records the file length stands for, rounded half to even,
// so 215 bytes already count as one record.
std::int64_t ConfigRecordCount(std::int64_t fileLength);

} // namespace qm
