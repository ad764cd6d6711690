// The configuration dialog's rules that need no window: captions, the path tests, the position label,
// entries.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qm {

// The argument types offered, exactly as listed (three with a trailing space).
inline constexpr std::array<const char*, 14> ArgsTipEntries = {"Integer",
                                                               "Double",
                                                               "Real",
                                                               "String",
                                                               "Variant",
                                                               "Array",
                                                               "Dictionary ",
                                                               "Structure ",
                                                               "Object",
                                                               "Object Reference",
                                                               "Item Object",
                                                               "Item Reference",
                                                               "Character Object ",
                                                               "Character Reference"};

inline constexpr const char* NoteText =
    "When you use de Autocomplete use Low Case for the first letter of the "
    "Variables and  Up Case for the first letter of the functions ";

// What the "Search" button of a path row asks the file dialog for.
struct PathSearch {
    const char* filter;       // "Description|pattern|..." as the common dialog takes it
    const char* proposedName; // the name the dialog starts with
};

// Row 0 the POL server, 1 the client, 2 the compiler. Windows offers *.exe;
// elsewhere the programs have no extension: pol, any executable, ecompile.
PathSearch PathSearchOf(int index, bool windows);

// Whether the file the dialog leaves behind (the proposed name when it was
// cancelled) is taken for the row. Windows: at least 10, 13 and 15 characters
// ending in "pol.exe", ".exe" and "ecompile.exe", letter case ignored. Elsewhere:
// a file named pol or pol.exe, any executable file or ".exe" for the client,
// ecompile or ecompile.exe, letter case ignored, given as a full path.
bool SearchPathAccepts(int index, std::string_view path, bool windows, bool executable);

// "position:count"; the position is -1 when nothing is selected.
std::string LabelPosText(int position, int count);

// An argument entry of ListArgs: the name, " as ", the type as listed.
std::string ArgumentEntry(std::string_view name, std::string_view type);

// An argument entry cut at " as ": name and type. Without " as " all of it is the name.
std::pair<std::string, std::string> SplitArgumentEntry(std::string_view entry);

} // namespace qm
