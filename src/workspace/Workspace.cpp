// One reading of the compiler's setup and packages, kept until something it was read from changes.
#include "workspace/Workspace.h"

#include "workspace/PathText.h"

namespace qm {

// Keeps one reading of the compiler's setup and its package index, and shares it between threads
// under a mutex. Setup, Packages, Resolve and Read each lock, call Refresh, copy their answer out
// and raise OnChanged only after unlocking, so a handler may ask the workspace again without
// blocking on the lock. Changed only marks the reading stale; the work and the event come with the
// next question. The package index is replaced as a whole, so a Reading handed out earlier keeps
// the one it was given.
Workspace::Workspace(FileSystem& fs, Folders& folders, CompilerEnvironment env)
    : fs_(fs), folders_(folders), env_(std::move(env)),
      packages_(std::make_shared<PackageIndex>(fs, folders)) {}

bool Workspace::Refresh() {
    // Runs with the lock held, so the CompilerPath function must not call back into this
    // workspace.
    const std::string compiler = CompilerPath ? CompilerPath() : std::string();
    // With no cfg known, the place beside the compiler is watched, so a file appearing there
    // changes the stamp.
    const std::string cfgPath = setup_.cfgPath.empty()
                                    ? JoinPath(FolderOfPath(compiler, fs_.Separators()), "ecompile.cfg")
                                    : setup_.cfgPath;
    // A stamp costs one look at the disk: an edit of ecompile.cfg is seen even when no watcher said so.
    const FileStamp stamp = fs_.Stamp(cfgPath);
    if (read_ && !stale_ && compiler == setup_.compilerPath && stamp == cfgStamp_) return false;
    CompilerSetup setup = ReadCompilerSetup(compiler, fs_, env_);
    // A new stamp alone is not a change: if the setup reads the same and nothing is stale, the
    // packages are not scanned again.
    const bool foldersChanged = !read_ || !(setup == setup_);
    const bool rescan = foldersChanged || stale_;
    const std::vector<Package> before = packages_->All();
    setup_ = std::move(setup);
    // Stamped again because the new setup may name another cfg than the one looked at above.
    cfgStamp_ = fs_.Stamp(setup_.cfgPath.empty() ? cfgPath : setup_.cfgPath);
    read_ = true;
    stale_ = false;
    if (!rescan) return false;
    // Scanned into a new index, as the old one may be in use through a Reading on another thread,
    // outside the lock.
    auto scanned = std::make_shared<PackageIndex>(fs_, folders_);
    scanned->Scan(setup_.folders.PackageRoot);
    packages_ = std::move(scanned);
    const std::vector<Package>& after = packages_->All();
    auto same = [](const Package& a, const Package& b) {
        return a.name == b.name && a.folder == b.folder && a.version == b.version && a.enabled == b.enabled &&
               a.whyNot == b.whyNot;
    };
    // Compares in scan order and by length as well, so an added, removed or moved package counts
    // as a change.
    return foldersChanged || !std::equal(before.begin(), before.end(), after.begin(), after.end(), same);
}

CompilerSetup Workspace::Setup() {
    bool changed;
    CompilerSetup setup;
    {
        std::lock_guard lock(mutex_);
        changed = Refresh();
        setup = setup_;
    }
    if (changed) OnChanged.Raise();
    return setup;
}

std::vector<Package> Workspace::Packages() {
    bool changed;
    std::vector<Package> packages;
    {
        std::lock_guard lock(mutex_);
        changed = Refresh();
        packages = packages_->All();
    }
    if (changed) OnChanged.Raise();
    return packages;
}

Resolution Workspace::Resolve(const ScriptReference& ref, const std::string& includingFile) {
    bool changed;
    Resolution result;
    {
        std::lock_guard lock(mutex_);
        changed = Refresh();
        result = qm::Resolve(ref, includingFile, setup_.folders, *packages_, fs_);
    }
    if (changed) OnChanged.Raise();
    return result;
}

// Copies the folders and shares the index, so later lookups through the Reading take no lock and
// see no refresh.
Workspace::Reading Workspace::Read() {
    bool changed;
    Reading reading;
    {
        std::lock_guard lock(mutex_);
        changed = Refresh();
        reading = Reading{setup_.folders, packages_, &fs_};
    }
    if (changed) OnChanged.Raise();
    return reading;
}

// Describes the last reading without refreshing; before the first question there is no setup or
// package to list.
std::vector<std::string> Workspace::WatchedPaths() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    const std::string compilerFolder = FolderOfPath(setup_.compilerPath, fs_.Separators());
    if (!compilerFolder.empty()) paths.push_back(compilerFolder); // an ecompile.cfg appearing
    if (!setup_.cfgPath.empty()) paths.push_back(setup_.cfgPath);
    for (const std::string& folder : packages_->WatchedFolders())
        paths.push_back(folder);
    for (const Package& package : packages_->All())
        paths.push_back(JoinPath(package.folder, "pkg.cfg"));
    return paths;
}

// The path is not used: any notice makes the next Refresh read the setup and scan all roots again.
void Workspace::Changed(const std::string& /*path*/) {
    std::lock_guard lock(mutex_);
    stale_ = true;
}

} // namespace qm
