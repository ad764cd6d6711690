// The system's own words for a Win32 error code, as the layer's messages give them.
#pragma once

#include "platform/win32/Win32Api.h"

#include <string>

namespace qm::platform {

// Windows' message for code without its closing full stop and line break; "error N" where it has none.
std::string SystemMessage(DWORD code);

} // namespace qm::platform
