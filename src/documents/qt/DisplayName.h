// File names as the system's bytes, shown on screen without losing a byte (LocalText.h takes them back).
#pragma once

#include <QString>

#include <string>

namespace qm {

// The bytes read as UTF-8; a byte that is no part of a valid sequence (a name
// copied from Windows, say caf\xE9.src) is shown as its Windows-1252 character,
// never as a replacement mark, so that two such names never look alike.
QString DisplayName(const std::string& bytes);

} // namespace qm
