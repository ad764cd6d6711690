// Colouring a script file as the editor colours a freshly opened document, for export.
#pragma once

#include "base/Colour.h"
#include "editor/Rtf.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

struct ExportSettings {
    ColourSet colours = DefaultColours;
    // The known function names joined by ",", as the catalogue hands them to the editor.
    std::string functionNames;
    // Coloured as POL's compiler reads the script, not by the classic rules.
    bool compilerColouring = false;
};

// The file's bytes with the colour of each byte, line breaks as in the file.
ColouredText ColourScriptFile(std::string_view fileBytes, const ExportSettings& settings);

// A standalone HTML page of the coloured file.
std::string ExportHtml(std::string_view fileBytes, const ExportSettings& settings, std::string_view title);

// The editor's rich text of the file once opened and coloured (line breaks as the box holds them).
std::string ExportRtf(std::string_view fileBytes, const ExportSettings& settings);

} // namespace qm
