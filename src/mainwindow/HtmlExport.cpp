/*
 * Renders a script as one HTML page, built in a single string. WriteHtml cuts the text into runs
 * of equal colour and wraps each in a span, while AppendEscaped turns the bytes into markup
 * entities or UTF-8.
 */
#include "mainwindow/HtmlExport.h"

#include "base/Cp1252.h"
#include "base/Markup.h"
#include "editor/ScriptFont.h"

#include <cstdio>

namespace qm {

namespace {

// Three bytes are the longest form needed, as Windows-1252 characters all lie below U+10000. The
// euro sign, U+20AC, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

void AppendEscaped(std::string& out, std::string_view text) {
    // Plain char may be signed, so the cast below keeps bytes above 127 from turning negative
    // before the lookup.
    for (const char c : text) {
        if (const char* entity = MarkupEntity(c))
            out += entity;
        else
            AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
}

std::string CssColour(Colour c) {
    // Room for "#", six digits and the closing null.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return buf;
}

} // namespace

std::string WriteHtml(std::string_view text, const std::vector<Colour>& colours, std::string_view title) {
    std::string out;
    out.reserve(text.size() * 2 + 512);
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendEscaped(out, title);
    // The editor's font and tab stops; the system's fixed-pitch font where the family is missing, as in the
    // editor.
    out += "</title>\n<style>pre { font-family: \"";
    out += ScriptFontFamily;
    out += "\", monospace; font-size: 9.75pt; font-weight: bold; tab-size: ";
    out += std::to_string(ScriptTabColumns);
    out += "; -moz-tab-size: ";
    out += std::to_string(ScriptTabColumns);
    out += "; }</style>\n</head>\n<body>\n<pre>";
    std::size_t i = 0;
    while (i < text.size()) {
        // Text beyond the end of colours gets colour 0. With four characters and colours {5, 5,
        // 0}, the runs are characters 0-1 and 2-3.
        const Colour c = i < colours.size() ? colours[i] : 0;
        std::size_t j = i + 1;
        while (j < text.size() && (j < colours.size() ? colours[j] : 0) == c)
            ++j;
        out += "<span style=\"color:";
        out += CssColour(c);
        out += "\">";
        AppendEscaped(out, text.substr(i, j - i));
        out += "</span>";
        i = j;
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}

} // namespace qm
