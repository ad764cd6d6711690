// Registering the program as the opener of a file type with the desktop, and removing that registration.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qm::platform {

inline constexpr const char* DotInExtensionMessage = "Extension has . in it. Remove and try again.";

class FileAssociation {
public:
    virtual ~FileAssociation() = default;

    // The message box for an extension given with a dot; without it the
    // refusal is silent.
    std::function<void(const std::string& text)> ShowMessage;

    // Registers files ending in "." + extension as the type `typeName`, opened
    // by `programPath` with the file's path as its only argument and shown with
    // the program's icon. An extension holding "." is refused with
    // DotInExtensionMessage and nothing is written. A registration that cannot
    // be written is reported through ShowMessage, naming what and why.
    void Associate(const std::string& extension, const std::string& programPath, const std::string& typeName);

    // Removes what Associate wrote for the extension and type, nothing else.
    void Unassociate(const std::string& extension, const std::string& typeName);

protected:
    virtual void Register(const std::string& extension, const std::string& programPath,
                          const std::string& typeName) = 0;
    virtual void Unregister(const std::string& extension, const std::string& typeName) = 0;

private:
    bool Refuses(const std::string& extension);
};

// The desktop's own: the user's classes in the registry on Windows
// (HKEY_CURRENT_USER\Software\Classes, which HKEY_CLASSES_ROOT shows), the
// freedesktop.org MIME database and desktop entries elsewhere.
std::unique_ptr<FileAssociation> MakeSystemFileAssociation();

// The program's icon as an SVG document.
const std::string& ProgramIconSvg();

} // namespace qm::platform
