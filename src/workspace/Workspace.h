// The POL tree the scripts belong to: the compiler's setup, its packages, and where include and use lines
// point.
#pragma once

#include "base/Event.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "workspace/CompilerConfig.h"
#include "workspace/IncludeResolver.h"
#include "workspace/PackageIndex.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm {

// Reads the setup once and again only when it may have changed: the compiler set is another,
// ecompile.cfg is not as it was, or a watcher said a file or folder it depends on changed.
// Safe to ask from any thread.
class Workspace {
public:
    // `fs` and `folders` must outlive this object and be safe to use from any thread.
    Workspace(FileSystem& fs, Folders& folders, CompilerEnvironment env = SystemCompilerEnvironment());

    // The compiler's path (the settings' CompilerPath); empty or unset: no compiler.
    std::function<std::string()> CompilerPath;

    CompilerSetup Setup();
    // The packages as the compiler loads them.
    std::vector<Package> Packages();
    // The file `ref` names from the file at `includingFile`, or why none.
    Resolution Resolve(const ScriptReference& ref, const std::string& includingFile);

    // The setup and packages as they are now, to resolve many names without asking again.
    struct Reading {
        CompilerFolders folders;
        std::shared_ptr<const PackageIndex> packages;
        FileSystem* fs = nullptr;
        Resolution Resolve(const ScriptReference& ref, const std::string& includingFile) const {
            return qm::Resolve(ref, includingFile, folders, *packages, *fs);
        }
    };
    Reading Read();

    // What a watcher should look at: the cfg (or where it would be), the roots and the
    // packages' folders. Changes with every new reading.
    std::vector<std::string> WatchedPaths();
    // A watcher's notice that `path` (a file or a folder) changed: the next question reads again.
    void Changed(const std::string& path);

    // Raised (on the thread that asked) after a reading found the setup or the packages
    // changed; WatchedPaths() may then differ.
    Event<> OnChanged;

private:
    // Brings the reading up to date; true when it changed. Called with the lock held.
    bool Refresh();

    FileSystem& fs_;
    Folders& folders_;
    CompilerEnvironment env_;
    std::mutex mutex_;
    bool read_ = false;
    bool stale_ = false;
    FileStamp cfgStamp_;
    CompilerSetup setup_;
    // Replaced, never changed, once handed out.
    std::shared_ptr<PackageIndex> packages_;
};

} // namespace qm
