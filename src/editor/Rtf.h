// Reading and writing the rich text form of a script: bytes with a colour each.
#pragma once

#include "base/Colour.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct ColouredText {
    std::string text;            // bytes; line breaks as CR LF
    std::vector<Colour> colours; // one per byte of text
};

// Writes a colour table and \cfN runs, \par per CR LF, bytes outside printable
// ASCII as \'hh, and { } \ escaped. colours.size() must equal text.size().
std::string WriteRtf(std::string_view text, const std::vector<Colour>& colours);

// True when the string is RTF (starts with "{\rtf").
bool LooksLikeRtf(std::string_view s);

// Reads what WriteRtf writes and the usual RTF of other writers. Never throws on
// bad input: what could be read is returned. Characters without an explicit
// colour get defaultColour. A string that is not RTF is returned as plain text.
ColouredText ReadRtf(std::string_view rtf, Colour defaultColour = 0);

} // namespace qm
