// A script's world: its own declarations and those of every include it reaches and every module it uses.
#pragma once

#include "platform/FileSystem.h"
#include "workspace/Declarations.h"
#include "workspace/Workspace.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

// The declarations of files on disk, each read once and kept until the file changes (its
// stamp differs). Safe to use from several threads.
class DeclarationCache {
public:
    explicit DeclarationCache(FileSystem& fs) : fs_(fs) {}

    // The file's declarations, read now only when it changed since; null when it cannot be read.
    std::shared_ptr<const FileDeclarations> Get(const std::string& path, bool module);
    std::size_t Reads() const { return reads_; }

private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const FileDeclarations> declarations;
    };
    FileSystem& fs_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t reads_ = 0;
};

struct WorldFile {
    std::string path;
    bool module = false;
    std::shared_ptr<const FileDeclarations> declarations;
};

class ScriptWorld {
public:
    // The script at `path` (empty for one never saved) holding `text`, its includes
    // followed transitively through `workspace` and read through `cache`.
    static std::shared_ptr<const ScriptWorld> Build(const std::string& path, std::string_view text,
                                                    Workspace& workspace, DeclarationCache& cache);
    // The same from the script's declarations, read from its text already: a caller that
    // shares the text lets go of it before the includes are followed.
    static std::shared_ptr<const ScriptWorld> Build(const std::string& path, FileDeclarations script,
                                                    Workspace& workspace, DeclarationCache& cache);

    const std::string& Path() const { return path_; }
    // The script's own declarations, read from the text given.
    const FileDeclarations& Script() const { return script_; }
    // The includes and modules, in the order they were reached; each once.
    const std::vector<WorldFile>& Files() const { return files_; }
    // include and use lines that resolve to nothing, with the reason.
    const std::vector<std::string>& Problems() const { return problems_; }

    struct Found {
        const Declaration* declaration = nullptr;
        std::string path; // the file that declares it; the script's own path for its own
        bool module = false;
    };
    // The declaration of `name` (any letter case): the script's own first, then its
    // includes' and then its modules'; with `offset`, the locals there before all.
    Found Find(std::string_view name, std::int32_t offset = -1) const;
    // Every declaration but locals, the script's own first.
    std::vector<Found> All() const;

private:
    std::string path_;
    FileDeclarations script_;
    std::vector<WorldFile> files_;
    std::vector<std::string> problems_;
};

} // namespace qm
