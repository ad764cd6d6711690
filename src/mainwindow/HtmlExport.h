// A coloured script as a standalone HTML page.
#pragma once

#include "base/Colour.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Every byte of text appears once and in order inside one <pre>, runs of one
// colour in <span style="color:#rrggbb">, < > & " escaped, bytes above 127 as
// their Windows-1252 characters (the page is UTF-8), line breaks as given.
std::string WriteHtml(std::string_view text, const std::vector<Colour>& colours, std::string_view title);

} // namespace qm
