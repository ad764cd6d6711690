/*
 * Parses the import command line and merges the declarations of a folder of module files into
 * catalogue lines. ImportModulesIntoFile wraps the folder import with reading, sorting and writing
 * a catalogue file, while ImportModuleFolder works on lines in memory and can serve a caller that
 * keeps its own list. Errors travel as text in the result, and an empty text means success.
 */
#include "settings/ImportCommand.h"

#include "settings/Catalogue.h"
#include "settings/ModuleImport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qm {

ImportParse ParseImportCommand(const std::vector<std::string>& args) {
    ImportParse p;
    if (args.empty() || args[0] != "--import-modules") return p;
    p.matches = true;
    // The option itself is counted: two arguments are the option and a folder, three add the list
    // file. On a wrong count matches stays true and request unset, so the caller can tell a bad
    // import line from another command.
    if (args.size() < 2 || args.size() > 3) {
        p.error = "usage: --import-modules FOLDER [Functions.lst]";
        return p;
    }
    ImportRequest r;
    r.folder = args[1];
    if (args.size() == 3) r.list = args[2];
    p.request = std::move(r);
    return p;
}

ImportResult ImportModuleFolder(const std::string& folder, std::vector<std::string>& lines) {
    namespace fs = std::filesystem;
    ImportResult result;
    std::error_code error;
    std::vector<fs::path> modules;
    // A folder that cannot be opened sets error at once and the body does not run. A failure in
    // increment ends the loop as well, so error has to be tested after it before modules is used.
    for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end; it.increment(error)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".em" && !it->is_directory()) modules.push_back(it->path());
    }
    if (error) {
        result.error = "Cannot read the folder " + folder + ": " + error.message();
        return result;
    }
    if (modules.empty()) {
        result.error = "No module files (*.em) in " + folder;
        return result;
    }
    // A directory is listed in no defined order. Sorting makes the result repeatable, because the
    // merge keeps the first of several declarations with the same name.
    std::sort(modules.begin(), modules.end());
    PlatformSettingsDisk disk;
    std::vector<std::string> declarations;
    for (const fs::path& module : modules) {
        SettingsDisk::Contents file = disk.Read(module.string());
        if (file.state != SettingsDisk::State::Read) {
            result.error = file.error.empty() ? "Cannot read " + module.string() : file.error;
            return result;
        }
        for (std::string& entry : ModuleDeclarations(file.bytes))
            declarations.push_back(std::move(entry));
    }
    result.modules = modules.size();
    result.declarations = declarations.size();
    // The one step that changes lines; it comes after every file has been read, so the error
    // returns above leave them as they were.
    result.added = MergeCatalogueEntries(lines, declarations);
    return result;
}

ImportResult ImportModulesIntoFile(const std::string& folder, const std::string& readPath,
                                   const std::string& writePath, SettingsDisk& disk) {
    std::vector<std::string> lines(1);
    const SettingsDisk::Contents old = disk.Read(readPath);
    if (old.state == SettingsDisk::State::Unreadable) {
        ImportResult result;
        result.error = old.error.empty() ? "Cannot read " + readPath : old.error;
        return result;
    }
    if (old.state == SettingsDisk::State::Read) lines = ReadCatalogueLines(old.bytes);
    ImportResult result = ImportModuleFolder(folder, lines);
    if (!result.error.empty()) return result;
    std::vector<std::string> entries;
    for (std::string& line : lines)
        if (!line.empty()) entries.push_back(std::move(line));
    // Entries that compare equal keep their order, so earlier entries stay before imported ones.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return CatalogueLess(a, b); });
    // The catalogue is written with one empty element at its end, the same shape the dialog's list
    // is saved in.
    entries.emplace_back();
    result.error = disk.Write(writePath, WriteCatalogueLines(entries));
    return result;
}

} // namespace qm
