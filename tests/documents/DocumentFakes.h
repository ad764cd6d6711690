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

// Replaces the disk and the user in tests of the document store. The file system keeps contents in
// a map by path, counts the calls made to it and derives file stamps from version and identity
// counters. The dialogs record what they were asked and answer from queues. A test fills the
// public members first, runs the store, then reads the same members back to see what was written
// or asked.
class FakeFileSystem : public FileSystem {
public:
    explicit FakeFileSystem(std::string separators = "/", LineBreak native = LineBreak::LF)
        : separators_(std::move(separators)), native_(native) {}

    std::string Read(const std::string& path) override {
        // Counted before the checks, so a read that throws counts as well.
        ++reads;
        if (failing.count(path)) throw FileError("Cannot read " + path + ": Permission denied");
        const auto it = files.find(path);
        if (it == files.end()) throw FileError("Cannot read " + path + ": No such file or directory");
        return it->second;
    }
    void WriteSafely(const std::string& path, std::string_view bytes) override {
        ++writes;
        // Tested before the map is touched: a failed write leaves the old bytes and the old
        // version.
        if (failing.count(path)) throw FileError("Cannot write " + path + ": No space left on device");
        files[path] = std::string(bytes);
        ++versions[path];
    }
    void CreateEmpty(const std::string& path) override {
        if (failing.count(path)) throw FileError("Cannot create " + path + ": Permission denied");
        // emplace does not replace an existing entry, so a file already there keeps its content.
        files.emplace(path, "");
        created.push_back(path);
    }
    bool Exists(const std::string& path) override {
        ++lookups;
        // Looks at files only. A failing path may therefore exist and fail in Read, or be missing
        // and fail in CreateEmpty.
        return files.count(path) > 0;
    }
    FileStamp Stamp(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) return {};
        // The [] lookups add a zero for a path not seen before, so a file put straight into files
        // has identity 0 and version 0.
        return {true, 1, inodes[path], versions[path], it->second.size()};
    }
    // Another program writes the file (a new modification time) or puts a new
    // file in its place (a new identity).
    void ChangeBehindTheBack(const std::string& path, const std::string& bytes, bool replace = false) {
        files[path] = bytes;
        // The version moves as in a real write, but writes stays as it is and still counts only
        // WriteSafely calls.
        ++versions[path];
        if (replace) ++inodes[path];
    }
    std::string_view Separators() const override { return separators_; }
    LineBreak NativeLineBreak() const override { return native_; }

    std::map<std::string, std::string> files;
    // Every operation on these paths fails.
    std::set<std::string> failing;
    std::vector<std::string> created;
    std::map<std::string, std::int64_t> versions;
    std::map<std::string, std::uint64_t> inodes;
    int reads = 0, writes = 0, lookups = 0;

private:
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

    // Answers in order; an exhausted script answers as a cancelled dialog.
    std::deque<std::optional<std::string>> prompts;
    std::deque<std::string> paths;
    // Answers to "changed on disk: overwrite?"; exhausted, Cancel.
    std::deque<bool> overwrites;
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
