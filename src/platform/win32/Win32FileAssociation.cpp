// File types in the Windows registry: advapi32's key calls on HKEY_CLASSES_ROOT, and shell32's change notice.
#include "platform/RegistryAssociation.h"

#include <shlobj.h>
#include <windows.h>

namespace qm::platform {

namespace {

// The results are not examined: a registration that cannot be written fails
// silently, as the association options expect.
class Win32RegistryKeys : public RegistryKeys {
public:
    void SetDefaultValue(const std::string& key, const std::string& subkey, const std::string& text,
                         unsigned lengthArgument) override {
        HKEY handle = nullptr;
        if (RegCreateKeyA(HKEY_CLASSES_ROOT, key.c_str(), &handle) != ERROR_SUCCESS) return;
        RegSetValueA(handle, subkey.empty() ? nullptr : subkey.c_str(), REG_SZ, text.c_str(), lengthArgument);
        RegCloseKey(handle);
    }
    void DeleteKey(const std::string& key) override { RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str()); }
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
