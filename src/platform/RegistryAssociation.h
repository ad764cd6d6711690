// The file-type registration as the Windows shell reads it from HKEY_CLASSES_ROOT, over any key store.
#pragma once

#include "platform/FileAssociation.h"

#include <string>

namespace qm::platform {

// HKEY_CLASSES_ROOT as the registration uses it; key paths are relative to it
// and separated by "\".
class RegistryKeys {
public:
    virtual ~RegistryKeys() = default;
    // RegCreateKeyA on `key` (created with its parents when missing), then
    // RegSetValueA of its subkey `subkey` ("" for the key itself, created when
    // missing) with REG_SZ `text`, passing `lengthArgument` as the length.
    virtual void SetDefaultValue(const std::string& key, const std::string& subkey, const std::string& text,
                                 unsigned lengthArgument) = 0;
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
