// The property lines of POL's configuration files, read as its ConfigFile reader reads them.
#include "workspace/ConfigText.h"

#include <algorithm>

namespace qm {

namespace {

constexpr std::string_view Blanks = " \t\r\n";

std::string Unquote(std::string_view quoted) {
    std::string out;
    for (std::size_t i = 1; i < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '"') break;
        if (c == '\\') {
            if (++i == quoted.size()) break;
            out += quoted[i] == 'n' ? '\n' : quoted[i];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<ConfigProperty> ReadConfigProperties(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<ConfigProperty> properties;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        const std::size_t start = line.find_first_not_of(Blanks);
        if (start == std::string_view::npos) continue;
        line.remove_prefix(start);
        line = line.substr(0, line.find_last_not_of(Blanks) + 1);
        if (line[0] == '#' || line.substr(0, 2) == "//") continue;
        const std::size_t cut = line.find_first_of(" \t=", 1);
        ConfigProperty property{std::string(line.substr(0, cut)), {}};
        if (cut != std::string_view::npos) {
            std::string_view value = line.substr(cut);
            value.remove_prefix(std::min(value.size(), value.find_first_not_of(Blanks)));
            // "Name = value" is read as the writer meant it.
            if (!value.empty() && value[0] == '=') {
                value.remove_prefix(1);
                value.remove_prefix(std::min(value.size(), value.find_first_not_of(Blanks)));
            }
            property.value = !value.empty() && value[0] == '"' ? Unquote(value) : std::string(value);
        }
        properties.push_back(std::move(property));
    }
    return properties;
}

const std::string* FirstValue(const std::vector<ConfigProperty>& properties, std::string_view name) {
    for (const ConfigProperty& property : properties)
        if (SameName(property.name, name)) return &property.value;
    return nullptr;
}

} // namespace qm
