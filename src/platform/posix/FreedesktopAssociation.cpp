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
#include <functional>
#include <system_error>

// POSIX leaves it to the program to declare environ. The tools get it unchanged, so they see the
// same HOME and XDG folders as this process.
extern char** environ;

namespace qm::platform {

namespace {

// Marks a package file as ours. RegisteredExtensions counts on its length of 10, so the two must
// change together.
constexpr const char* PackagePrefix = "quillmark-";

// Runs a desktop tool to its end, its output thrown away; a missing tool or a
// failure is as silent as a registry call that does not succeed.
void RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which is taken by value and so outlives the
    // spawn.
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
        // Waiting keeps the tools in order, one finished before the next starts, and leaves no
        // zombie. A signal may interrupt the wait, which is then taken up again; the exit status
        // is not looked at.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Writes the file only when it does not hold `bytes` already; whether it wrote.
bool WriteIfChanged(const std::string& path, const std::string& bytes) {
    const ReadResult old = ReadWholeFile(path);
    if (old.error.empty() && old.bytes == bytes) return false;
    return WriteFileSafely(path, bytes).empty();
}

bool RemoveIfThere(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::remove(path, ignored);
}

// The ids of a "type=id;id;" line of mimeapps.list, in order.
std::vector<std::string> IdsOf(const std::string& value) {
    std::vector<std::string> ids;
    std::size_t from = 0;
    while (from <= value.size()) {
        std::size_t semi = value.find(';', from);
        if (semi == std::string::npos) semi = value.size();
        if (semi > from) ids.push_back(value.substr(from, semi - from));
        from = semi + 1;
    }
    return ids;
}

// mimeapps.list with the [Default Applications] line of `mimeType` given the
// ids `change` makes of the ones it holds; the line goes when none is left.
// Everything else stays as it was. Whether the file changed.
bool EditDefaults(const std::string& path, const std::string& mimeType,
                  const std::function<std::vector<std::string>(std::vector<std::string>)>& change) {
    ReadResult file = ReadWholeFile(path);
    if (!file.error.empty()) {
        if (FileExists(path)) return false; // not ours to replace
        file.bytes.clear();
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < file.bytes.size()) {
        std::size_t end = file.bytes.find('\n', start);
        if (end == std::string::npos) end = file.bytes.size();
        lines.push_back(file.bytes.substr(start, end - start));
        start = end + 1;
    }
    std::size_t section = lines.size(), line = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == '[') {
            if (section != lines.size() && line == lines.size()) break; // the section ended without the type
            if (lines[i] == "[Default Applications]") section = i;
        } else if (section != lines.size() && lines[i].rfind(mimeType + "=", 0) == 0) {
            line = i;
            break;
        }
    }
    const std::vector<std::string> old =
        line == lines.size() ? std::vector<std::string>() : IdsOf(lines[line].substr(mimeType.size() + 1));
    const std::vector<std::string> ids = change(old);
    if (ids == old) return false;
    std::string value;
    for (const std::string& id : ids)
        value += id + ";";
    if (line != lines.size()) {
        if (ids.empty())
            lines.erase(lines.begin() + std::ptrdiff_t(line));
        else
            lines[line] = mimeType + "=" + value;
    } else if (!ids.empty()) {
        if (section == lines.size()) {
            if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
            lines.emplace_back("[Default Applications]");
            section = lines.size() - 1;
        }
        lines.insert(lines.begin() + std::ptrdiff_t(section + 1), mimeType + "=" + value);
    }
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    if (CreateFolders(FolderOfPath(path)).empty()) return WriteFileSafely(path, out).empty();
    return false;
}

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A null entity means the character stands for itself.
        if (const char* entity = MarkupEntity(c))
            out += entity;
        else
            out += c;
    }
    return out;
}

std::string HomeFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // Only an absolute path counts; an unset, empty or relative variable falls back to the folder
    // under HOME.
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
    // string rule then doubles every backslash once more. A literal % is %%
    // everywhere in the line, quoted or not: a lone one is a field code.
    std::string quoted = "\"";
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += "\\\\";
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

FreedesktopAssociation::~FreedesktopAssociation() {
    WaitForTools();
}

void FreedesktopAssociation::WaitForTools() {
    if (tools_.valid()) tools_.wait();
}

void FreedesktopAssociation::RunInBackground(std::vector<std::vector<std::string>> tools) {
    if (tools.empty()) return;
    // One run after the other, in the order asked, never on the caller's thread.
    tools_ =
        std::async(std::launch::async, [previous = std::move(tools_), tools = std::move(tools)]() mutable {
            if (previous.valid()) previous.wait();
            for (std::vector<std::string>& tool : tools)
                RunTool(std::move(tool));
        });
}

std::string FreedesktopAssociation::DataHome() const {
    return HomeFolder("XDG_DATA_HOME", "/.local/share");
}

std::string FreedesktopAssociation::ConfigHome() const {
    return HomeFolder("XDG_CONFIG_HOME", "/.config");
}

// RegisteredExtensions takes this name apart again, so prefix and suffix must stay the same in
// both. For "src" the file is quillmark-src.xml.
std::string FreedesktopAssociation::PackagePath(const std::string& extension) const {
    return DataHome() + "/mime/packages/" + PackagePrefix + extension + ".xml";
}

std::vector<std::string> FreedesktopAssociation::RegisteredExtensions() const {
    std::vector<std::string> out;
    std::error_code error;
    // The error_code forms do not throw: a missing folder gives an empty list, and an error on the
    // way ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(DataHome() + "/mime/packages", error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // 14 is the prefix's 10 characters plus the 4 of ".xml", and a longer name has a non-empty
        // extension. quillmark-src.xml has 17, so the 3 characters from position 10 give "src".
        if (name.rfind(PackagePrefix, 0) == 0 && name.size() > 14 && name.ends_with(".xml"))
            out.push_back(name.substr(10, name.size() - 14));
    }
    // A directory is read in no fixed order; sorting gives the entry the same type list for the
    // same extensions.
    std::sort(out.begin(), out.end());
    return out;
}

std::string FreedesktopAssociation::LaunchPath(const std::string& programPath) const {
    if (programPath.find('%') == std::string::npos) return programPath;
    // The entry may write % as %%, but GLib looks for the program before it
    // reads the %% back (a double-click on such an entry does nothing): a link
    // without the % starts it. The program finds its own folder through the link.
    const std::string folder = DataHome() + "/quillmark";
    const std::string link = folder + "/quillmark";
    std::error_code error;
    if (!CreateFolders(folder).empty()) return programPath;
    if (std::filesystem::read_symlink(link, error) != programPath) {
        std::filesystem::remove(link, error);
        std::filesystem::create_symlink(programPath, link, error);
        if (error) return programPath;
    }
    return link;
}

bool FreedesktopAssociation::WriteDesktopEntry(const std::string& programPath) const {
    std::string types;
    for (const std::string& ext : RegisteredExtensions())
        types += MimeTypeOf(ext) + ";";
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Quillmark\n"
                              "GenericName=POL Script Editor\n"
                              "Comment=Edit the eScript sources of a POL server\n"
                              "Exec=" +
                              ExecProgram(LaunchPath(programPath)) +
                              " %F\n"
                              "Icon=" +
                              IconName +
                              "\n"
                              "Terminal=false\n"
                              "Categories=Utility;TextEditor;\n"
                              "MimeType=" +
                              types + "\n";
    const std::string folder = DataHome() + "/applications";
    return CreateFolders(folder).empty() && WriteIfChanged(folder + "/" + DesktopId, entry);
}

bool FreedesktopAssociation::RemoveDefault(const std::string& mimeType) const {
    // Only our own desktop id goes: the default that was there before ours is the default again.
    return EditDefaults(ConfigHome() + "/mimeapps.list", mimeType, [](std::vector<std::string> ids) {
        ids.erase(std::remove(ids.begin(), ids.end(), std::string(DesktopId)), ids.end());
        return ids;
    });
}

bool FreedesktopAssociation::SetDefault(const std::string& mimeType) const {
    // Ours first, as xdg-mime default makes it, with the ones before kept behind it.
    return EditDefaults(ConfigHome() + "/mimeapps.list", mimeType, [](std::vector<std::string> ids) {
        ids.erase(std::remove(ids.begin(), ids.end(), std::string(DesktopId)), ids.end());
        ids.insert(ids.begin(), DesktopId);
        return ids;
    });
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
    const bool packageChanged =
        CreateFolders(data + "/mime/packages").empty() && WriteIfChanged(PackagePath(extension), package);
    const std::string icons = data + "/icons/hicolor/scalable/apps";
    const bool iconChanged =
        CreateFolders(icons).empty() && WriteIfChanged(icons + "/" + IconName + ".svg", ProgramIconSvg());
    const bool entryChanged = WriteDesktopEntry(programPath);
    SetDefault(mimeType);

    // The databases are rebuilt only for what changed: a start-up that writes
    // the same registration again runs nothing.
    std::vector<std::vector<std::string>> tools;
    if (packageChanged) tools.push_back({"update-mime-database", data + "/mime"});
    if (entryChanged) tools.push_back({"update-desktop-database", data + "/applications"});
    // Without its cache every start of a GTK program reads the icon folder anew.
    if (iconChanged) tools.push_back({"gtk-update-icon-cache", "-f", "-t", "-q", data + "/icons/hicolor"});
    RunInBackground(std::move(tools));
}

void FreedesktopAssociation::Unregister(const std::string& extension, const std::string&) {
    const std::string data = DataHome();
    const std::string package = PackagePath(extension);
    if (!FileExists(package)) return; // nothing of ours
    Remove(package);
    RemoveDefault(MimeTypeOf(extension));
    const std::string desktop = data + "/applications/" + DesktopId;
    bool iconRemoved = false;
    if (RegisteredExtensions().empty()) {
        Remove(desktop);
        Remove(data + "/quillmark/quillmark");
        iconRemoved = RemoveIfThere(data + "/icons/hicolor/scalable/apps/" + IconName + ".svg");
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
    std::vector<std::vector<std::string>> tools{{"update-mime-database", data + "/mime"},
                                                {"update-desktop-database", data + "/applications"}};
    if (iconRemoved) tools.push_back({"gtk-update-icon-cache", "-f", "-t", "-q", data + "/icons/hicolor"});
    RunInBackground(std::move(tools));
}

std::unique_ptr<FileAssociation> MakeSystemFileAssociation() {
    return std::make_unique<FreedesktopAssociation>();
}

} // namespace qm::platform
