// Recovery copies: written safely beside each other in the data folder, one a document, named by process.
#include "mainwindow/RecoveryCopies.h"

#include "platform/FileIO.h"
#include "platform/Platform.h"
#include "platform/ProgramFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

namespace qm {

namespace {

// Decode accepts only bytes that begin with exactly this line, so changing it makes the copies
// already on disk unreadable.
constexpr std::string_view Magic = "Quillmark recovery 1\n";
constexpr std::string_view Extension = ".recovery";

// Writes the key, the value's length in bytes, a line break, the value and another break: "name"
// with "a.src" becomes "name 5", then "a.src". Because the length goes first, a value may hold
// line breaks itself and needs no escaping.
void Field(std::string& out, std::string_view key, std::string_view value) {
    out.append(key).append(" ").append(std::to_string(value.size())).append("\n").append(value).append("\n");
}

// Reads back what Field wrote and moves `in` past it, so fields must be taken in the order they
// were written. After a false return `in` may already stand inside the field, and the caller has
// to give up on the whole input.
bool TakeField(std::string_view& in, std::string_view key, std::string& value) {
    if (in.substr(0, key.size() + 1) != std::string(key) + " ") return false;
    in.remove_prefix(key.size() + 1);
    const std::size_t end = in.find('\n');
    // Nineteen digits at most: the largest such number still fits 64 bits, so neither the sum
    // below nor `size + 1` can overflow.
    if (end == std::string_view::npos || end == 0 || end > 19) return false;
    std::uint64_t size = 0;
    for (char c : in.substr(0, end)) {
        if (c < '0' || c > '9') return false;
        size = size * 10 + std::uint64_t(c - '0');
    }
    in.remove_prefix(end + 1);
    // The value and its closing break must both lie within the input, which turns down a copy that
    // was cut short.
    if (size + 1 > in.size() || in[size] != '\n') return false;
    value.assign(in.substr(0, size));
    in.remove_prefix(size + 1);
    return true;
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Accepts 1 to 19 decimal digits, a length that cannot overflow 64 bits; `value` is written only
// on success.
bool Digits(std::string_view text, std::uint64_t* value = nullptr) {
    if (text.empty() || text.size() > 19) return false;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + std::uint64_t(c - '0');
    }
    if (value) *value = n;
    return true;
}

// The process that wrote a copy, from "<pid>-<start mark>-<id>.recovery" (or
// "<pid>-<id>.recovery" where the system told no mark, and from older builds).
bool OwnerOf(const std::string& name, std::uint64_t& pid, std::string& mark) {
    if (name.size() <= Extension.size() ||
        name.compare(name.size() - Extension.size(), Extension.size(), Extension) != 0)
        return false;
    // For "412-9f3-7.recovery" the stem is "412-9f3-7", with dashes at 3 and 7: pid 412, mark
    // "9f3", id 7. For "412-7.recovery" both searches find the same dash and the mark stays empty.
    const std::string_view stem = std::string_view(name).substr(0, name.size() - Extension.size());
    const std::size_t first = stem.find('-');
    const std::size_t last = stem.rfind('-');
    if (first == std::string_view::npos || !Digits(stem.substr(0, first), &pid) ||
        !Digits(stem.substr(last + 1)))
        return false;
    mark.assign(stem.substr(first + 1, last > first ? last - first - 1 : 0));
    // A dash is not among the allowed characters, so a name with more than three parts is refused;
    // so is an empty mark between two dashes, as in "412--7".
    return mark.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz.") == std::string::npos &&
           (last == first || !mark.empty());
}

} // namespace

RecoveryCopies::RecoveryCopies(std::string folder)
    : RecoveryCopies(std::move(folder), platform::ProcessId()) {}

// The mark is asked for once and kept, since FileFor must give a document the same name for the
// whole run and WriterIsGone compares against it.
RecoveryCopies::RecoveryCopies(std::string folder, std::uint64_t pid)
    : folder_(std::move(folder)), pid_(pid), mark_(platform::ProcessStartMark(pid)) {}

// OwnerOf takes these names apart again, so the two must change together.
std::string RecoveryCopies::FileFor(std::uint64_t id) const {
    return folder_ + platform::PathSeparator + std::to_string(pid_) + "-" +
           (mark_.empty() ? "" : mark_ + "-") + std::to_string(id) + std::string(Extension);
}

// Decides whether Left may offer a copy. A wrong yes would offer the work of a program still
// running, so every doubtful case answers no.
bool RecoveryCopies::WriterIsGone(std::uint64_t pid, const std::string& mark) const {
    // This process wrote only what bears its mark (or no mark, where it has none).
    if (pid == pid_) return mark != mark_;
    if (!platform::ProcessIsRunning(pid)) return true;
    // Running: the same process, unless it started at another moment. Where the
    // system will not say, or the copy does not say, it may be: left alone.
    const std::string now = mark.empty() ? std::string() : platform::ProcessStartMark(pid);
    // An empty `now` means there is nothing to compare, and the writer is taken to be still
    // running.
    return !now.empty() && now != mark;
}

// Decode takes the fields in this same order and allows nothing after the last.
std::string RecoveryCopies::Encode(const std::string& path, const std::string& name, std::int64_t time,
                                   const std::string& text) {
    std::string out(Magic);
    Field(out, "path", path);
    Field(out, "name", name);
    Field(out, "time", std::to_string(time));
    Field(out, "text", text);
    return out;
}

// Fills `work` as it goes, so on false it may be partly overwritten and must not be used.
// `work.file` is left to the caller, as the copy does not hold its own path.
bool RecoveryCopies::Decode(const std::string& bytes, LeftWork& work) {
    std::string_view in(bytes);
    if (in.substr(0, Magic.size()) != Magic) return false;
    in.remove_prefix(Magic.size());
    std::string time;
    if (!TakeField(in, "path", work.path) || !TakeField(in, "name", work.name) ||
        !TakeField(in, "time", time) || !TakeField(in, "text", work.text) || !in.empty())
        return false;
    try {
        // `time` may hold any text at this point; stoll throws when it is no number or out of
        // range, and that makes the copy invalid.
        work.time = std::stoll(time);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// One document's failure does not stop the others: the first message is kept for the return and
// the loop goes on.
std::string RecoveryCopies::Keep(const std::vector<UnsavedWork>& unsaved, bool all) {
    std::string failure;
    std::vector<std::uint64_t> ids;
    for (const UnsavedWork& work : unsaved) {
        // Noted before anything can fail, so that the Prune at the end spares the earlier copy of
        // a document whose new one could not be written.
        ids.push_back(work.id);
        try {
            const std::string text = work.text ? work.text() : std::string();
            // Only a digest is remembered, not a second copy of each text. The path is mixed in,
            // so saving under another path makes a new copy due even when the text is the same.
            const std::uint64_t digest = std::hash<std::string>{}(text) ^ std::hash<std::string>{}(work.path);
            const auto known = copies_.find(work.id);
            if (!all && known != copies_.end() && known->second.digest == digest) continue;
            // The folder is prepared while this run has no copy yet, and again under `all`, when
            // it may have vanished in the meantime.
            if (all || copies_.empty()) {
                platform::CreateFolders(folder_);
                // Unsaved work is the user's own: nobody else may list or read it.
                std::error_code ignored;
                std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, ignored);
            }
            const std::string file = FileFor(work.id);
            const std::string error =
                platform::WriteFileSafely(file, Encode(work.path, work.name, Now(), text));
            if (!error.empty()) {
                if (failure.empty()) failure = error;
                continue;
            }
            // Recorded only after the write succeeded; after a failure the old digest stays, and
            // the next call tries the changed text again.
            copies_[work.id] = {file, digest};
        } catch (const std::exception&) {
            if (failure.empty())
                failure = "Cannot keep a recovery copy of " + work.name + ": not enough memory";
        }
    }
    Prune(ids);
    return failure;
}

// Goes through `copies_` alone, so files of other processes in the same folder are not touched.
void RecoveryCopies::Prune(const std::vector<std::uint64_t>& ids) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (std::find(ids.begin(), ids.end(), it->first) != ids.end()) {
            ++it;
            continue;
        }
        platform::RemoveFile(it->second.file);
        // Erasing invalidates the iterator, so the loop continues from the one erase returns.
        it = copies_.erase(it);
    }
}

void RecoveryCopies::RemoveAll() {
    // With no ids to spare, every recorded copy goes.
    Prune({});
}

std::vector<LeftWork> RecoveryCopies::Left() const {
    std::vector<LeftWork> left;
    std::error_code error;
    // With the error code given, a folder that cannot be opened, such as one not created yet,
    // yields an empty range and so an empty result.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        std::uint64_t pid = 0;
        std::string mark;
        // The name alone settles ownership, before the file is opened.
        if (!OwnerOf(name, pid, mark) || !WriterIsGone(pid, mark)) continue;
        LeftWork work;
        work.file = folder_ + platform::PathSeparator + name;
        const platform::ReadResult read = platform::ReadWholeFile(work.file);
        // A copy that cannot be read or decoded is passed over and stays on disk.
        if (!read.error.empty() || !Decode(read.bytes, work)) continue;
        left.push_back(std::move(work));
    }
    std::sort(left.begin(), left.end(), [](const LeftWork& a, const LeftWork& b) { return a.time < b.time; });
    return left;
}

std::string RecoveryCopies::Discard(const LeftWork& work) {
    // `copies_` needs no update, since it records only what this run wrote and Left returns the
    // copies of others.
    return platform::RemoveFile(work.file);
}

} // namespace qm
