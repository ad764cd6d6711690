// POL's configuration lines as its own reader splits them: "Name value", "Name=value", comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct ConfigProperty {
    std::string name;
    std::string value;
};

// Every property of a file of bare "Name value" lines (ecompile.cfg, pkg.cfg), in order. A
// name ends at the first blank or "="; the value is the rest without the blanks around it,
// and without the "=" of "Name = value". A line starting with "#" or "//" is a comment; a
// value in double quotes loses them and its backslash escapes. A UTF-8 byte-order mark is
// skipped.
std::vector<ConfigProperty> ReadConfigProperties(std::string_view text);

// The first value of `name` (letter case aside), or nullptr.
const std::string* FirstValue(const std::vector<ConfigProperty>& properties, std::string_view name);

// Letter case aside, as POL compares property and package names.
bool SameName(std::string_view a, std::string_view b);
std::string LowerAscii(std::string_view text);

} // namespace qm
