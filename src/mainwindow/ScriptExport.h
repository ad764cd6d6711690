// Colouring a script file as the editor colours a freshly opened document, for export.
#pragma once

#include "editor/Rtf.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

struct ExportSettings {
    // Operators, reserved words, functions, strings, comments, as the settings record holds them.
    std::array<std::int32_t, 5> colors{0x0000FF, 0xFF0000, 0x808000, 0xFF00FF, 0x00C000};
    // The known function names joined by ",", as the catalogue hands them to the editor.
    std::string functionNames;
};

// The file's bytes with the colour of each byte, line breaks as in the file.
ColouredText ColourScriptFile(std::string_view fileBytes, const ExportSettings& settings);

// A standalone HTML page of the coloured file.
std::string ExportHtml(std::string_view fileBytes, const ExportSettings& settings, std::string_view title);

// The editor's rich text of the file once opened and coloured (line breaks as the box holds them).
std::string ExportRtf(std::string_view fileBytes, const ExportSettings& settings);

} // namespace qm
