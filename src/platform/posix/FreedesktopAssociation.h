// File types on freedesktop.org desktops: a shared-mime-info package, a desktop entry, the icon, the default.
#pragma once

#include "platform/FileAssociation.h"

#include <future>
#include <string>
#include <vector>

namespace qm::platform {

// Everything goes into the user's own folders: $XDG_DATA_HOME (else
// ~/.local/share) for the MIME package, the desktop entry and the icon, and
// $XDG_CONFIG_HOME/mimeapps.list (else ~/.config) for the default, written as
// xdg-mime default writes it but keeping the default that was there before
// behind ours, so that taking ours out puts it back. The databases that a
// change touched are then rebuilt (update-mime-database,
// update-desktop-database, gtk-update-icon-cache) on a thread of their own,
// one run after the other; registering what is already registered runs nothing.
class FreedesktopAssociation : public FileAssociation {
public:
    FreedesktopAssociation() = default;
    // Waits for the tools still running.
    ~FreedesktopAssociation() override;

    // Returns once every tool started so far has ended.
    void WaitForTools();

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
    // The path the entry starts the program by.
    std::string LaunchPath(const std::string& programPath) const;
    // Whether the file changed.
    bool WriteDesktopEntry(const std::string& programPath) const;
    bool RemoveDefault(const std::string& mimeType) const;
    bool SetDefault(const std::string& mimeType) const;
    void RunInBackground(std::vector<std::vector<std::string>> tools);

    std::future<void> tools_;
};

} // namespace qm::platform
