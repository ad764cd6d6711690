// The folder walk and the search of each file for Find in Files.
#include "mainwindow/FindInFiles.h"

#include "platform/FileIO.h"
#include "platform/FolderListing.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <utility>

namespace qm {

namespace {

// The whole name must match the whole glob, letter case folded, with '?' standing for one byte and
// '*' for a run that may be empty. On a mismatch only the last '*' is widened, by one byte, and
// matching resumes behind it. For "a.b.src" against "*.src" the first '.' fits, 'b' then fails
// against 's', and the '*' grows until it covers "a.b" and the rest fits.
bool GlobMatches(std::string_view name, std::string_view glob) {
    // Iterative matching with one step back to the last '*'.
    std::size_t n = 0, g = 0, starG = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (g < glob.size() && (glob[g] == '?' || FoldCase(static_cast<unsigned char>(glob[g])) ==
                                                      FoldCase(static_cast<unsigned char>(name[n])))) {
            ++g;
            ++n;
        } else if (g < glob.size() && glob[g] == '*') {
            starG = g++;
            starN = n;
        } else if (starG != std::string_view::npos) {
            g = starG + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the glob may only be '*': "a*" accepts "a", "a?" does
    // not.
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Whether a line is UTF-8 with more than ASCII in it.
bool IsUtf8BeyondAscii(std::string_view line) {
    bool beyond = false;
    for (std::size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // 0 marks a byte that cannot start a sequence: a stray continuation byte, 0xC0 or 0xC1.
        // Bytes from 0xF5 up come out as 3, which is why the next line rejects a 3 whose lead is
        // 0xF0 or more.
        const std::size_t n = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        if (n == 0 || (n == 3 && b >= 0xF0) || i + n > line.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return false;
        beyond = true;
        i += n;
    }
    return beyond;
}

} // namespace

// The script root counts only from a setup that has a cfg path and reports no problem; otherwise
// the panel's folder is used.
std::string DefaultSearchFolder(const CompilerSetup& setup, const std::string& panelFolder) {
    if (!setup.cfgPath.empty() && setup.problem.empty() && !setup.folders.PolScriptRoot.empty())
        return setup.folders.PolScriptRoot;
    return panelFolder;
}

// One matching glob from the ';' list is enough. Blank entries are passed over, and a list with
// nothing else in it, such as "" or " ; ", accepts every name.
bool MatchesFilePatterns(std::string_view name, std::string_view patterns) {
    bool any = false;
    for (std::size_t start = 0; start <= patterns.size();) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        const std::string_view glob = Trimmed(patterns.substr(start, end - start));
        if (!glob.empty()) {
            any = true;
            if (GlobMatches(name, glob)) return true;
        }
        start = end + 1;
    }
    return !any;
}

std::string SummaryLine(const FindInFilesSummary& s) {
    const auto count = [](std::int64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return count(s.matches, "match", "matches") + " in " + count(s.filesMatched, "file", "files") + " (" +
           count(s.filesSearched, "file", "files") + " searched)";
}

// Hits come in text order and do not overlap, since each search resumes behind the last hit: "aa"
// in "aaaa" gives columns 1 and 3.
std::vector<FileHit> HitsIn(std::string_view text, const TextSearch& search) {
    std::vector<FileHit> hits;
    std::size_t lineStart = 0;
    std::int32_t line = 1;
    std::size_t counted = 0; // text before this has its LFs counted into line
    for (std::size_t at = search.FindFrom(text, 0); at != TextSearch::npos;
         at = search.FindFrom(text, at + search.Length())) {
        while (counted < at) {
            const void* lf = std::memchr(text.data() + counted, '\n', at - counted);
            if (!lf) {
                counted = at;
                break;
            }
            counted = std::size_t(static_cast<const char*>(lf) - text.data()) + 1;
            lineStart = counted;
            ++line;
        }
        std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::size_t shown = lineEnd;
        if (shown > lineStart && text[shown - 1] == '\r') --shown;
        FileHit hit;
        hit.line = line;
        // Columns count as the compiler counts them, so that a hit's place is
        // found as a compiler message's is: characters in a UTF-8 line, else bytes.
        const std::string_view row = text.substr(lineStart, shown - lineStart);
        std::size_t column = at - lineStart;
        if (IsUtf8BeyondAscii(row)) {
            column = 0;
            // Continuation bytes are not counted: in "é=x" the x is at byte offset 3 but gets
            // column 3, not 4.
            for (std::size_t i = lineStart; i < at; ++i)
                if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
        }
        hit.column = std::int32_t(column) + 1;
        // The cut is in bytes and leaves hit.column alone, so the column of a hit far along a long
        // line can lie beyond the text kept.
        hit.lineText =
            std::string(text.substr(lineStart, std::min(shown - lineStart, FindInFiles::MaxLineText)));
        hits.push_back(std::move(hit));
    }
    return hits;
}

// search_ is built from query_, as the parameter has been moved from by then; query_ must
// therefore stay declared before search_.
FindInFiles::FindInFiles(FindInFilesQuery query, std::vector<OpenText> open)
    : query_(std::move(query)), search_(query_.needle, query_.options), open_(std::move(open)) {}

// Walks depth first with pending as a stack. A stop is noticed between folders and returns the
// files found so far; a folder that cannot be listed is noted in the summary and the walk goes on.
std::vector<std::string> FindInFiles::CollectFiles(FindInFilesSummary& summary,
                                                   const std::atomic<bool>& stop) const {
    std::vector<std::string> files;
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen, seenFiles;
    // Each folder with its depth: a loop the system cannot name by identity
    // still ends, some levels down.
    std::vector<std::pair<std::string, int>> pending{{query_.folder, 0}};
    const FileStamp root = platform::StampOf(query_.folder);
    if (root.exists && root.inode != 0) seen.insert({root.device, root.inode});
    while (!pending.empty() && !stop.load(std::memory_order_relaxed)) {
        // Moved into a copy, because pop_back destroys the element and the loop later pushes onto
        // the same vector.
        auto [folder, depth] = std::move(pending.back());
        pending.pop_back();
        platform::FolderListing listing = platform::ListFolder(folder);
        if (!listing.error.empty()) summary.unreadable.push_back(listing.error);
        std::vector<std::string> names, subfolders;
        for (const platform::FolderEntry& entry : listing.entries) {
            if (entry.kind == platform::FolderEntry::Kind::Folder) {
                if (query_.subfolders && depth < MaxDepth)
                    subfolders.push_back(platform::JoinPath(folder, entry.name));
            } else if (entry.kind == platform::FolderEntry::Kind::File) {
                if (MatchesFilePatterns(entry.name, query_.patterns))
                    names.push_back(platform::JoinPath(folder, entry.name));
            }
        }
        std::sort(names.begin(), names.end());
        // A file reached by two names (a link, a second hard link) is one file.
        for (std::string& name : names) {
            const FileStamp id = platform::StampOf(name);
            if (id.exists && id.inode != 0 && !seenFiles.insert({id.device, id.inode}).second) continue;
            files.push_back(std::move(name));
        }
        std::sort(subfolders.begin(), subfolders.end());
        // Taken from the back: the first name is searched first.
        for (auto sub = subfolders.rbegin(); sub != subfolders.rend(); ++sub) {
            // Marked when pushed, not when listed, so a folder with a known identity never waits
            // twice. An inode of 0 counts as no identity, and such a folder is kept.
            const FileStamp id = platform::StampOf(*sub);
            if (id.exists && id.inode != 0 && !seen.insert({id.device, id.inode}).second) continue;
            pending.emplace_back(*sub, depth + 1);
        }
    }
    return files;
}

// Runs on several threads at once, so it writes only to its result and the summary it is given. A
// file that is open is searched in the text held for it instead of its bytes on disk.
FileHits FindInFiles::SearchFile(const std::string& path, FindInFilesSummary& summary) const {
    FileHits result{path, {}};
    const std::string* text = nullptr;
    platform::ReadResult read;
    if (!open_.empty()) {
        const FileStamp id = platform::StampOf(path);
        for (const OpenText& doc : open_)
            if (id.exists && doc.identity.device == id.device && doc.identity.inode == id.inode)
                text = &doc.text;
    }
    if (!text) {
        read = platform::ReadWholeFile(path);
        if (!read.error.empty()) {
            summary.unreadable.push_back(read.error);
            return result;
        }
        // A zero byte among the first BinaryProbe bytes makes the file binary; it is then counted
        // as skipped, not as searched.
        const std::size_t probe = std::min(read.bytes.size(), BinaryProbe);
        if (std::memchr(read.bytes.data(), 0, probe)) {
            ++summary.binarySkipped;
            return result;
        }
        text = &read.bytes;
    }
    ++summary.filesSearched;
    result.hits = HitsIn(*text, search_);
    if (!result.hits.empty()) {
        ++summary.filesMatched;
        summary.matches += std::int64_t(result.hits.size());
    }
    return result;
}

// Blocks until the search is done or stopped. onFile is called on the calling thread, between
// batches, and only for files with hits; 0 threads counts as 1.
FindInFilesSummary FindInFiles::Run(const std::atomic<bool>& stop,
                                    const std::function<void(FileHits&&)>& onFile, unsigned threads) const {
    FindInFilesSummary summary;
    const std::vector<std::string> files = CollectFiles(summary, stop);
    threads = std::max(1u, threads);
    // Files go out in batches: the threads share a batch, each taking the next
    // file, then its hits go to onFile in the files' order, so the listing
    // reads the same however many threads searched it.
    constexpr std::size_t Batch = 256;
    std::vector<FileHits> hits;
    std::vector<FindInFilesSummary> counts;
    for (std::size_t begin = 0; begin < files.size() && !stop.load(std::memory_order_relaxed);
         begin += Batch) {
        const std::size_t end = std::min(files.size(), begin + Batch);
        hits.assign(end - begin, FileHits{});
        counts.assign(end - begin, FindInFilesSummary{});
        // Each index is handed to one thread, which alone writes that slot of hits and counts, so
        // neither needs a lock.
        std::atomic<std::size_t> next{begin};
        const auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < end && !stop.load(std::memory_order_relaxed);)
                hits[i - begin] = SearchFile(files[i], counts[i - begin]);
        };
        // The calling thread works too: 8 threads for 3 files start 2 helpers. A batch holds at
        // least one file, so the subtraction cannot wrap.
        const unsigned helpers = unsigned(std::min<std::size_t>(threads, end - begin)) - 1;
        std::vector<std::thread> pool;
        pool.reserve(helpers);
        for (unsigned t = 0; t < helpers; ++t)
            pool.emplace_back(work);
        work();
        // The slots may be read only after the joins, and the helpers refer to this batch's
        // locals.
        for (std::thread& t : pool)
            t.join();
        // After a stop, files already searched are still reported; slots nobody reached are empty
        // and add nothing.
        for (std::size_t i = 0; i < end - begin; ++i) {
            const FindInFilesSummary& c = counts[i];
            summary.matches += c.matches;
            summary.filesMatched += c.filesMatched;
            summary.filesSearched += c.filesSearched;
            summary.binarySkipped += c.binarySkipped;
            summary.unreadable.insert(summary.unreadable.end(), c.unreadable.begin(), c.unreadable.end());
            if (!hits[i].hits.empty() && onFile) onFile(std::move(hits[i]));
        }
    }
    summary.stopped = stop.load();
    return summary;
}

} // namespace qm
