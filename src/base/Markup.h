// The four characters that HTML and XML text must spell as entities.
#pragma once

namespace qm {

// "&amp;", "&lt;", "&gt;" or "&quot;" for those characters; null for every other.
constexpr const char* MarkupEntity(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return nullptr;
    }
}

} // namespace qm
