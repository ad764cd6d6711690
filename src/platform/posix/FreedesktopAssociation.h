// File types on freedesktop.org desktops: a shared-mime-info package, a desktop entry, the icon, the default.
#pragma once

#include "platform/FileAssociation.h"

#include <string>
#include <vector>

namespace qm::platform {

// Everything goes into the user's own folders: $XDG_DATA_HOME (else
// ~/.local/share) for the MIME package, the desktop entry and the icon, and
// $XDG_CONFIG_HOME/mimeapps.list (else ~/.config) for the default, set
// through xdg-mime. The databases are then rebuilt with update-mime-database
// and update-desktop-database.
class FreedesktopAssociation : public FileAssociation {
public:
    static constexpr const char* DesktopId = "quillmark.desktop";
    static constexpr const char* IconName = "quillmark";

    // The MIME type of an extension: text/x-escript for "src",
    // text/x-escript-include for "inc", text/x-quillmark-EXT for others.
    static std::string MimeTypeOf(const std::string& extension);

    // The Exec line's program, quoted as the desktop entry rules ask when it
    // holds blanks or reserved characters.
    static std::string ExecProgram(const std::string& programPath);

protected:
    void Register(const std::string& extension, const std::string& programPath,
                  const std::string& typeName) override;
    void Unregister(const std::string& extension, const std::string& typeName) override;

private:
    std::string DataHome() const;
    std::string ConfigHome() const;
    std::string PackagePath(const std::string& extension) const;
    std::vector<std::string> RegisteredExtensions() const;
    void WriteDesktopEntry(const std::string& programPath) const;
    void RemoveDefault(const std::string& mimeType) const;
};

} // namespace qm::platform
