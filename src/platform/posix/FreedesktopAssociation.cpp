#include "platform/posix/FreedesktopAssociation.h"

#include "base/Markup.h"

#include "platform/FileIO.h"
#include "platform/ProgramFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace qm::platform {

namespace {

constexpr const char* PackagePrefix = "quillmark-";

// Runs a desktop tool to its end, its output thrown away; a missing tool or a
// failure is as silent as a registry call that does not succeed.
void RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (const char* entity = MarkupEntity(c))
            out += entity;
        else
            out += c;
    }
    return out;
}

std::string HomeFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + fallback;
}

void Remove(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

std::string FreedesktopAssociation::MimeTypeOf(const std::string& extension) {
    if (extension == "src") return "text/x-escript";
    if (extension == "inc") return "text/x-escript-include";
    return "text/x-quillmark-" + extension;
}

std::string FreedesktopAssociation::ExecProgram(const std::string& programPath) {
    const bool plain = programPath.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos;
    if (plain) return programPath;
    // Inside the quotes ", `, $ and \ take a backslash; the desktop entry's own
    // string rule then doubles every backslash once more.
    std::string quoted = "\"";
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += "\\\\";
        quoted += c;
    }
    return quoted + "\"";
}

std::string FreedesktopAssociation::DataHome() const {
    return HomeFolder("XDG_DATA_HOME", "/.local/share");
}

std::string FreedesktopAssociation::ConfigHome() const {
    return HomeFolder("XDG_CONFIG_HOME", "/.config");
}

std::string FreedesktopAssociation::PackagePath(const std::string& extension) const {
    return DataHome() + "/mime/packages/" + PackagePrefix + extension + ".xml";
}

std::vector<std::string> FreedesktopAssociation::RegisteredExtensions() const {
    std::vector<std::string> out;
    std::error_code error;
    for (std::filesystem::directory_iterator it(DataHome() + "/mime/packages", error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(PackagePrefix, 0) == 0 && name.size() > 14 && name.ends_with(".xml"))
            out.push_back(name.substr(10, name.size() - 14));
    }
    std::sort(out.begin(), out.end());
    return out;
}

void FreedesktopAssociation::WriteDesktopEntry(const std::string& programPath) const {
    std::string types;
    for (const std::string& ext : RegisteredExtensions())
        types += MimeTypeOf(ext) + ";";
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Quillmark\n"
                              "GenericName=POL Script Editor\n"
                              "Comment=Edit the eScript sources of a POL server\n"
                              "Exec=" +
                              ExecProgram(programPath) +
                              " %F\n"
                              "Icon=" +
                              IconName +
                              "\n"
                              "Terminal=false\n"
                              "Categories=Utility;TextEditor;\n"
                              "MimeType=" +
                              types + "\n";
    const std::string folder = DataHome() + "/applications";
    if (CreateFolders(folder).empty()) WriteFileSafely(folder + "/" + DesktopId, entry);
}

void FreedesktopAssociation::RemoveDefault(const std::string& mimeType) const {
    const std::string path = ConfigHome() + "/mimeapps.list";
    ReadResult file = ReadWholeFile(path);
    if (!file.error.empty()) return;
    // Only our own desktop id goes; another program's default for the type stays.
    std::string out;
    bool inDefaults = false, changed = false;
    std::size_t start = 0;
    while (start < file.bytes.size()) {
        std::size_t end = file.bytes.find('\n', start);
        if (end == std::string::npos) end = file.bytes.size();
        std::string line = file.bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '[') inDefaults = line == "[Default Applications]";
        if (inDefaults && line.rfind(mimeType + "=", 0) == 0) {
            std::string kept;
            std::size_t from = mimeType.size() + 1;
            while (from <= line.size()) {
                std::size_t semi = line.find(';', from);
                if (semi == std::string::npos) semi = line.size();
                const std::string id = line.substr(from, semi - from);
                if (!id.empty() && id != DesktopId) kept += id + ";";
                from = semi + 1;
            }
            changed = true;
            if (kept.empty()) continue;
            line = mimeType + "=" + kept;
        }
        out += line + "\n";
    }
    if (changed) WriteFileSafely(path, out);
}

void FreedesktopAssociation::Register(const std::string& extension, const std::string& programPath,
                                      const std::string& typeName) {
    const std::string data = DataHome();
    const std::string mimeType = MimeTypeOf(extension);
    // The weight beats the system's own 50, so that *.src is ours and not
    // application/x-wais-source.
    const std::string package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        mimeType +
        "\">\n"
        "    <comment>" +
        XmlEscaped(typeName) +
        "</comment>\n"
        "    <sub-class-of type=\"text/plain\"/>\n"
        "    <icon name=\"" +
        IconName +
        "\"/>\n"
        "    <glob pattern=\"*." +
        XmlEscaped(extension) +
        "\" weight=\"80\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    if (CreateFolders(data + "/mime/packages").empty()) WriteFileSafely(PackagePath(extension), package);

    const std::string icons = data + "/icons/hicolor/scalable/apps";
    if (CreateFolders(icons).empty()) WriteFileSafely(icons + "/" + IconName + ".svg", ProgramIconSvg());
    WriteDesktopEntry(programPath);

    RunTool({"update-mime-database", data + "/mime"});
    RunTool({"update-desktop-database", data + "/applications"});
    RunTool({"xdg-mime", "default", DesktopId, mimeType});
}

void FreedesktopAssociation::Unregister(const std::string& extension, const std::string&) {
    const std::string data = DataHome();
    const std::string package = PackagePath(extension);
    if (!FileExists(package)) return; // nothing of ours
    Remove(package);
    RemoveDefault(MimeTypeOf(extension));
    const std::string desktop = data + "/applications/" + DesktopId;
    if (RegisteredExtensions().empty()) {
        Remove(desktop);
        Remove(data + "/icons/hicolor/scalable/apps/" + IconName + ".svg");
    } else if (FileExists(desktop)) {
        // The entry keeps its program; only the list of types shrinks.
        ReadResult old = ReadWholeFile(desktop);
        std::string types;
        for (const std::string& ext : RegisteredExtensions())
            types += MimeTypeOf(ext) + ";";
        const std::size_t mime = old.bytes.find("\nMimeType=");
        if (mime != std::string::npos) {
            const std::size_t end = old.bytes.find('\n', mime + 1);
            old.bytes.replace(mime + 10, end - mime - 10, types);
            WriteFileSafely(desktop, old.bytes);
        }
    }
    RunTool({"update-mime-database", data + "/mime"});
    RunTool({"update-desktop-database", data + "/applications"});
}

std::unique_ptr<FileAssociation> MakeSystemFileAssociation() {
    return std::make_unique<FreedesktopAssociation>();
}

} // namespace qm::platform
