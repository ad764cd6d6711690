// The world built by following include and use lines as the compiler does, each file read once.
#include "workspace/ScriptWorld.h"

#include "workspace/ConfigText.h"

#include <exception>
#include <unordered_set>

namespace qm {

// Gathers the declarations a script can see and answers name lookups over them. Build reads the
// script's text, resolves its references through one Workspace reading and gets each file from the
// DeclarationCache, which reads again only when a file's stamp differs. Includes are followed in
// turn, while modules are set aside and appended last, and the order of files_ then decides which
// declaration Find returns. The cache's mutex guards its entries but is not held while a file is
// read, so two threads may read the same file at once and the later result is kept.
std::shared_ptr<const FileDeclarations> DeclarationCache::Get(const std::string& path, bool module) {
    // Taken before the read: if the file changes in between, the entry holds the old stamp and the
    // next call reads again.
    const FileStamp stamp = fs_.Stamp(path);
    if (!stamp.exists) return nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(path);
        if (it != entries_.end() && it->second.stamp == stamp) return it->second.declarations;
    }
    std::shared_ptr<const FileDeclarations> read;
    try {
        read = std::make_shared<const FileDeclarations>(ReadDeclarations(fs_.Read(path), module));
    } catch (const std::exception&) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    ++reads_;
    // Replaces the pointer, not the declarations behind it, so worlds built from the earlier ones
    // keep them.
    entries_[path] = Entry{stamp, read};
    return read;
}

std::shared_ptr<const ScriptWorld> ScriptWorld::Build(const std::string& path, std::string_view text,
                                                      Workspace& workspace, DeclarationCache& cache) {
    return Build(path, ReadDeclarations(text), workspace, cache);
}

std::shared_ptr<const ScriptWorld> ScriptWorld::Build(const std::string& path, FileDeclarations script,
                                                      Workspace& workspace, DeclarationCache& cache) {
    auto world = std::make_shared<ScriptWorld>();
    world->path_ = path;
    world->script_ = std::move(script);

    // Breadth first, in the order the lines stand; the modules after the includes, as their
    // functions are found last.
    std::unordered_set<std::string> seen{path};
    std::vector<WorldFile> modules;
    // One reading serves the whole build, so every name is resolved against the same setup and
    // packages even if the workspace changes meanwhile.
    const Workspace::Reading reading = workspace.Read();
    auto follow = [&](const FileDeclarations& declarations, const std::string& from) {
        for (const Reference& reference : declarations.references) {
            const Resolution found = reading.Resolve(reference.ref, from);
            if (!found) {
                world->problems_.push_back(found.why);
                continue;
            }
            // Marked before the file is read, so include cycles end here and an unreadable file is
            // reported once.
            if (!seen.insert(found.path).second) continue;
            WorldFile file{found.path, reference.ref.isUse, cache.Get(found.path, reference.ref.isUse)};
            if (!file.declarations) {
                world->problems_.push_back("Cannot read " + found.path);
                continue;
            }
            (file.module ? modules : world->files_).push_back(std::move(file));
        }
    };
    follow(world->script_, path);
    // Counts by index because follow appends to files_ while the loop runs; the newly added
    // includes are visited in their turn.
    for (std::size_t i = 0; i < world->files_.size(); ++i) {
        // The pointer and the path are copied because an append may move the vector's elements.
        const std::shared_ptr<const FileDeclarations> declarations = world->files_[i].declarations;
        const std::string from = world->files_[i].path;
        follow(*declarations, from);
    }
    // Added after the loop, so references inside modules are not followed.
    for (WorldFile& module : modules)
        world->files_.push_back(std::move(module));

    return world;
}

// The declaration pointer in the result belongs to this world, so the world must be kept while it
// is used. A negative offset skips the locals.
ScriptWorld::Found ScriptWorld::Find(std::string_view name, std::int32_t offset) const {
    if (offset >= 0) {
        const std::vector<const Declaration*> locals = script_.LocalsAt(offset);
        // The nearest declaration above wins: a local hides a parameter of its name.
        for (auto it = locals.rbegin(); it != locals.rend(); ++it)
            if (SameName((*it)->name, name)) return Found{*it, path_, false};
    }
    const std::string lower = LowerAscii(name);
    if (const Declaration* own = script_.Named(lower)) return Found{own, path_, false};
    // Breadth-first order decides between includes: if the script includes a and b, and a includes
    // c, a name in both b and c is found in b.
    for (const WorldFile& file : files_)
        if (const Declaration* d = file.declarations->Named(lower)) return Found{d, file.path, file.module};
    return Found{};
}

// Names declared more than once are all listed, including those that Find would hide.
std::vector<ScriptWorld::Found> ScriptWorld::All() const {
    std::vector<Found> all;
    for (const Declaration& d : script_.declarations)
        all.push_back({&d, path_, false});
    for (const WorldFile& file : files_)
        for (const Declaration& d : file.declarations->declarations)
            all.push_back({&d, file.path, file.module});
    return all;
}

} // namespace qm
