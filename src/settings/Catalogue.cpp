#include "settings/Catalogue.h"

namespace qm {

std::vector<std::string> ReadCatalogueLines(std::string_view bytes) {
    std::vector<std::string> lines(1);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = bytes.find('\r', i);
        if (end == std::string_view::npos) {
            lines.back() = std::string(bytes.substr(i));
            lines.emplace_back();
            break;
        }
        lines.back() = std::string(bytes.substr(i, end - i));
        lines.emplace_back();
        i = end + 1;
        if (i < bytes.size() && bytes[i] == '\n') ++i;
    }
    return lines;
}

std::string FunctionNameOf(std::string_view signature) {
    return std::string(signature.substr(0, signature.find('(')));
}

CatalogueTexts BuildCatalogueTexts(const std::vector<std::string>& lines) {
    CatalogueTexts t;
    bool first = true;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!first) {
            t.names += ',';
            t.signatures += ';';
        }
        first = false;
        t.names += FunctionNameOf(line);
        t.signatures += line;
    }
    return t;
}

} // namespace qm
