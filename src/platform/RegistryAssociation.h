// The file-type registration as the Windows shell reads it through HKEY_CLASSES_ROOT, written to the user's
// own classes (HKEY_CURRENT_USER\Software\Classes), over any key store.
#pragma once

#include "platform/FileAssociation.h"

#include <string>

namespace qm::platform {

// The user's classes as the registration uses them; key paths are relative to
// them and separated by "\". A standard user may write there, where
// HKEY_CLASSES_ROOT itself would send the writes to the machine's classes and
// have them refused.
class RegistryKeys {
public:
    virtual ~RegistryKeys() = default;
    // RegCreateKeyA on `key` (created with its parents when missing), then
    // RegSetValueA of its subkey `subkey` ("" for the key itself, created when
    // missing) with REG_SZ `text`, passing `lengthArgument` as the length.
    // "" when written, else the key's full name and the reason.
    virtual std::string SetDefaultValue(const std::string& key, const std::string& subkey,
                                        const std::string& text, unsigned lengthArgument) = 0;
    // RegDeleteKeyA; the registry keeps a key that still has subkeys.
    virtual void DeleteKey(const std::string& key) = 0;
    // SHChangeNotify(SHCNE_ASSOCCHANGED, flags, null, null).
    virtual void AssociationsChanged(unsigned flags) = 0;
};

class RegistryAssociation : public FileAssociation {
public:
    explicit RegistryAssociation(RegistryKeys& keys) : keys_(keys) {}

    // The DefaultIcon text for a program: its folder, "\", its name without
    // extension, ".exe,0".
    static std::string IconText(const std::string& programPath);

protected:
    void Register(const std::string& extension, const std::string& programPath,
                  const std::string& typeName) override;
    void Unregister(const std::string& extension, const std::string& typeName) override;

private:
    RegistryKeys& keys_;
};

} // namespace qm::platform
