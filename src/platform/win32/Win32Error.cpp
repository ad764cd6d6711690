// The system's own words for a Win32 error code.
#include "platform/win32/Win32Error.h"

namespace qm::platform {

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    // The system allocates the buffer, hence the LocalFree below. Inserts such as %1 stay as they
    // are, because no arguments are passed for them.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length && text ? std::string(text, length) : std::string();
    if (text) LocalFree(text);
    // "Access is denied." and its line break become "Access is denied", ready to stand inside a
    // longer message.
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ' ||
                                message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

} // namespace qm::platform
