// Catalogue entries from POL's module files (*.em), which declare every built-in function with its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Every declaration of one module file as a catalogue entry Name(arg,arg,...):
// each argument as written (outer blanks trimmed, the blanks around ":=" kept),
// an argument whose default holds "(", "," or ";" cut back to its name. Comments
// and const lines are skipped.
std::vector<std::string> ModuleDeclarations(std::string_view moduleText);

// `lines` with every entry of `imported` appended whose name is not there yet
// (letter case ignored), keeping one empty element at the end. Returns how many
// were added.
std::size_t MergeCatalogueEntries(std::vector<std::string>& lines, const std::vector<std::string>& imported);

} // namespace qm
