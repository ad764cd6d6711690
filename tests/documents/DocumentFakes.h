// A file system in memory and dialogs that answer from a script, for the document store's tests.
#pragma once

#include "documents/DocumentDialogs.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qm::test {

class FakeFileSystem : public FileSystem {
public:
    explicit FakeFileSystem(std::string separators = "/", LineBreak native = LineBreak::LF)
        : separators_(std::move(separators)), native_(native) {}

    std::string Read(const std::string& path) override {
        ++reads;
        if (failing.count(path)) throw FileError("Cannot read " + path + ": Permission denied");
        const auto it = files.find(path);
        if (it == files.end()) throw FileError("Cannot read " + path + ": No such file or directory");
        // Another program appends while the file is read.
        if (const auto grow = growsWhileRead.find(path); grow != growsWhileRead.end())
            it->second += grow->second;
        return it->second;
    }
    std::string ReadAtMost(const std::string& path, std::uint64_t limit, bool& longer) override {
        std::string bytes = Read(path);
        longer = bytes.size() > limit;
        if (longer) bytes.resize(limit);
        return bytes;
    }
    // With a current folder set, relative paths are taken from it and "." parts
    // and doubled separators go; without, paths are left as they are.
    std::string AbsolutePath(const std::string& path) override {
        if (cwd.empty() || path.empty()) return path;
        const char sep = separators_[0];
        std::string whole = separators_.find(path[0]) != std::string::npos ? path : cwd + sep + path;
        std::string clean;
        std::size_t start = 0;
        while (start <= whole.size()) {
            std::size_t end = whole.find_first_of(separators_, start);
            if (end == std::string::npos) end = whole.size();
            const std::string part = whole.substr(start, end - start);
            if (!part.empty() && part != ".") clean += sep + part;
            start = end + 1;
        }
        return clean.empty() ? std::string(1, sep) : clean;
    }
    void WriteSafely(const std::string& path, std::string_view bytes) override {
        ++writes;
        if (failing.count(path)) throw FileError("Cannot write " + path + ": No space left on device");
        files[path] = std::string(bytes);
        ++versions[path];
    }
    void CreateEmpty(const std::string& path) override {
        if (failing.count(path)) throw FileError("Cannot create " + path + ": Permission denied");
        files.emplace(path, "");
        created.push_back(path);
    }
    bool Exists(const std::string& path) override {
        ++lookups;
        return files.count(path) > 0;
    }
    FileStamp Stamp(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) return {};
        FileStamp stamp;
        stamp.exists = true;
        stamp.device = 1;
        stamp.inode = InodeOf(path);
        stamp.modified = versions[path];
        stamp.size = it->second.size();
        stamp.changed = versions[path] + changes[path];
        const auto mode = modes.find(path);
        stamp.mode = mode == modes.end() ? 0644 : mode->second;
        return stamp;
    }
    // Another program writes text of the same length and puts the old
    // modification time back: only the change time tells.
    void ChangeKeepingTheTime(const std::string& path, const std::string& bytes) {
        files[path] = bytes;
        ++changes[path];
    }
    // Another program changes the file's mode only.
    void Chmod(const std::string& path, std::uint32_t mode) {
        modes[path] = mode;
        ++changes[path];
    }
    // A second name for the file at `path` (a hard or symbolic link: both
    // stamp as the same file).
    void Link(const std::string& path, const std::string& link) {
        files[link] = files.at(path);
        inodes[link] = InodeOf(path);
        versions[link] = versions[path];
    }
    // Another program writes the file (a new modification time) or puts a new
    // file in its place (a new identity).
    void ChangeBehindTheBack(const std::string& path, const std::string& bytes, bool replace = false) {
        files[path] = bytes;
        ++versions[path];
        if (replace) inodes[path] = nextInode_++;
    }
    std::vector<std::string> StrayBackups(const std::string& path) override {
        std::vector<std::string> left;
        for (const std::string& backup : strayBackups[path])
            if (files.count(backup)) left.push_back(backup);
        return left;
    }
    void Remove(const std::string& path) override {
        if (failing.count(path)) throw FileError("Cannot remove " + path + ": Permission denied");
        files.erase(path);
    }
    std::string_view Separators() const override { return separators_; }
    LineBreak NativeLineBreak() const override { return native_; }

    std::map<std::string, std::string> files;
    // Every operation on these paths fails.
    std::set<std::string> failing;
    std::vector<std::string> created;
    std::map<std::string, std::int64_t> versions;
    std::map<std::string, std::uint64_t> inodes;
    std::map<std::string, std::string> growsWhileRead;
    // Backups that killed saves left, by the file they belong to.
    std::map<std::string, std::vector<std::string>> strayBackups;
    std::map<std::string, std::int64_t> changes;
    std::map<std::string, std::uint32_t> modes;
    std::string cwd;
    int reads = 0, writes = 0, lookups = 0;

private:
    std::uint64_t InodeOf(const std::string& path) {
        auto [it, added] = inodes.emplace(path, 0);
        if (added) it->second = nextInode_++;
        return it->second;
    }

    std::uint64_t nextInode_ = 1000;
    std::string separators_;
    LineBreak native_;
};

class ScriptedDialogs : public DocumentDialogs {
public:
    // Fields that a kind of dialog has no use for stay empty; "overwrite" keeps the path in
    // message.
    struct Call {
        std::string kind, title, message, filter, initialName;
    };

    std::optional<std::string> Prompt(const std::string& message, const std::string& title,
                                      const std::string& defaultAnswer) override {
        calls.push_back({"prompt", title, message, "", defaultAnswer});
        return Next(prompts);
    }
    std::string OpenFileName(const std::string& filter) override {
        calls.push_back({"open", "", "", filter, ""});
        // A cancelled file dialog is an empty string, whether scripted as "" or caused by an empty
        // queue.
        return Next(paths).value_or("");
    }
    std::string SaveFileName(const std::string& title, const std::string& filter,
                             const std::string& initialName) override {
        calls.push_back({"save", title, "", filter, initialName});
        return Next(paths).value_or("");
    }
    bool AskOverwriteChanged(const std::string& path) override {
        calls.push_back({"overwrite", "", path, "", ""});
        if (overwrites.empty()) return false;
        const bool yes = overwrites.front();
        overwrites.pop_front();
        return yes;
    }

    bool AskOverwriteReadOnly(const std::string& path) override {
        calls.push_back({"read-only", "", path, "", ""});
        if (readOnlyOverwrites.empty()) return false;
        const bool yes = readOnlyOverwrites.front();
        readOnlyOverwrites.pop_front();
        return yes;
    }

    // Answers in order; an exhausted script answers as a cancelled dialog.
    std::deque<std::optional<std::string>> prompts;
    std::deque<std::string> paths;
    // Answers to "changed on disk: overwrite?"; exhausted, Cancel.
    std::deque<bool> overwrites;
    // Answers to "read-only: overwrite anyway?"; exhausted, Cancel.
    std::deque<bool> readOnlyOverwrites;
    std::vector<Call> calls;

private:
    // Serves queues of strings and of optional strings; in the latter a scripted nullopt is a
    // cancel too. The answer is copied before pop_front destroys the element.
    template <class T> static std::optional<std::string> Next(std::deque<T>& answers) {
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace qm::test
