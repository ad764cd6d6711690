// The editor's font and tab stops, as both boxes show the script and the exports name them.
#pragma once

namespace qm {

// Both boxes use it, bold, so that a gutter line and a script line have one
// height; where the family is not installed the system's fixed-pitch font stands in.
inline constexpr const char* ScriptFontFamily = "MS Sans Serif";
inline constexpr double ScriptFontPoints = 9.75;
// Columns from one tab stop to the next.
inline constexpr int ScriptTabColumns = 4;

} // namespace qm
