// The user's configuration folder and folder rights on POSIX systems.
#include "platform/ProgramFiles.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace qm::platform {

std::string UserConfigFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // The base directory specification ignores a relative value.
    if (configHome && configHome[0] == '/') return std::string(configHome) + "/quillmark";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    if (home.empty()) return "";
    return home + "/.config/quillmark";
}

bool FolderIsWritable(const std::string& folder) {
    struct stat st;
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace qm::platform
