// File types in the Windows registry: advapi32's key calls on the user's classes, and shell32's change
// notice.
#include "platform/RegistryAssociation.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/win32/Win32Error.h"

namespace qm::platform {

namespace {

// The user's own part of HKEY_CLASSES_ROOT, which can be written without administrator rights. It
// ends in a backslash, so a key's name is appended directly.
constexpr const char* Classes = "Software\\Classes\\";

class Win32RegistryKeys : public RegistryKeys {
public:
    // Opens the key or creates it, then sets the unnamed value of the key itself or, if given, of
    // the subkey, which RegSetValueA creates when absent. Returns an empty string on success,
    // otherwise the full key path and the system's message.
    std::string SetDefaultValue(const std::string& key, const std::string& subkey, const std::string& text,
                                unsigned lengthArgument) override {
        const std::string path = Classes + key;
        HKEY handle = nullptr;
        LONG result = RegCreateKeyA(HKEY_CURRENT_USER, path.c_str(), &handle);
        if (result == ERROR_SUCCESS) {
            result = RegSetValueA(handle, subkey.empty() ? nullptr : subkey.c_str(), REG_SZ, text.c_str(),
                                  lengthArgument);
            RegCloseKey(handle);
        }
        if (result == ERROR_SUCCESS) return "";
        return "HKEY_CURRENT_USER\\" + path + (subkey.empty() ? "" : "\\" + subkey) + ": " +
               SystemMessage(DWORD(result));
    }
    // RegDeleteKeyA refuses a key that still has subkeys, so the caller must delete the deepest
    // ones first. The result is not passed on.
    void DeleteKey(const std::string& key) override {
        RegDeleteKeyA(HKEY_CURRENT_USER, (Classes + key).c_str());
    }
    void AssociationsChanged(unsigned flags) override {
        SHChangeNotify(SHCNE_ASSOCCHANGED, flags, nullptr, nullptr);
    }
};

class Win32FileAssociation : public RegistryAssociation {
public:
    Win32FileAssociation() : RegistryAssociation(keys_) {}

private:
    Win32RegistryKeys keys_;
};

} // namespace

std::unique_ptr<FileAssociation> MakeSystemFileAssociation() {
    return std::make_unique<Win32FileAssociation>();
}

} // namespace qm::platform
