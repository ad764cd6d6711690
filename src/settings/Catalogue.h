// The function catalogue "Functions.lst": signature lines, their order, and the two texts the editor takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Lines of the file; a line ends at CR LF, a lone CR or a lone LF, and a last
// line without an end counts too. The result ends with exactly one empty element.
std::vector<std::string> ReadCatalogueLines(std::string_view bytes);

// The file's bytes for the lines: every element but the last, each followed by
// CR LF. After ReadFunctions the last element is the one empty element.
std::string WriteCatalogueLines(const std::vector<std::string>& lines);

// The name of a signature: the text before its first "(", or all of it.
std::string FunctionNameOf(std::string_view signature);

// The characters that split the editor's two texts and an entry's arguments:
// a name or an argument text holding one no longer splits back into itself.
bool HoldsCatalogueSeparator(std::string_view text);

// Names joined by "," and whole signatures joined by ";", empty lines skipped,
// in line order, with no separator at the end. An entry whose name holds a
// "," or whose text holds a ";" is left out of both (it stays in the
// catalogue): it would split into more names or signatures than it is and
// give every function after it the tip of the one before.
struct CatalogueTexts {
    std::string names;
    std::string signatures;
};
CatalogueTexts BuildCatalogueTexts(const std::vector<std::string>& lines);

// The order of the dialog's sorted list, the same on every machine: ASCII
// letters compare without regard to case, and entries equal that way are
// ordered by their bytes (unsigned), so "abc" < "Abd" and "ABC" < "abc".
bool CatalogueLess(std::string_view a, std::string_view b);

// Where a new entry goes in a list sorted by CatalogueLess: after its equals.
std::size_t CatalogueInsertIndex(const std::vector<std::string>& sorted, std::string_view entry);

// An entry split into the function's name and its argument texts: the name is
// the text before the first "("; the text after it, up to a second "(" if any,
// is cut at every ","; the last piece loses its last character. An entry that
// ends with "(", or has none, has no arguments.
struct Signature {
    std::string name;
    std::vector<std::string> args;
};
Signature SplitSignature(std::string_view entry);

// The entry for a name and its argument texts: name, "(", the arguments joined
// by ",", ")"; with no arguments the name and "(" alone.
std::string BuildSignature(std::string_view name, const std::vector<std::string>& args);

} // namespace qm
