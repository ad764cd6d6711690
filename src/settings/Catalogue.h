// The function catalogue "Functions.lst": signature lines and the two texts the editor takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Lines of the file; a line ends at CR LF or a lone CR, and a last line without
// an end counts too. The result ends with exactly one empty element.
std::vector<std::string> ReadCatalogueLines(std::string_view bytes);

// The name of a signature: the text before its first "(", or all of it.
std::string FunctionNameOf(std::string_view signature);

// Names joined by "," and whole signatures joined by ";", empty lines skipped,
// in line order, with no separator at the end.
struct CatalogueTexts {
    std::string names;
    std::string signatures;
};
CatalogueTexts BuildCatalogueTexts(const std::vector<std::string>& lines);

} // namespace qm
