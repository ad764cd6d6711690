// Find in Files: a search text over the scripts of a folder tree, as the files hold their bytes, open
// documents in their current text.
#pragma once

#include "editor/TextSearch.h"
#include "platform/FileSystem.h"
#include "workspace/CompilerConfig.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The file patterns a new search offers.
inline constexpr std::string_view DefaultFilePatterns = "*.src;*.inc;*.em;*.cfg";

struct FindInFilesQuery {
    std::string needle; // bytes; outer spaces are part of it
    SearchOptions options;
    std::string folder; // absolute
    // "*.src;*.inc": '*' any run, '?' any one character, case ignored; empty: every file.
    std::string patterns{DefaultFilePatterns};
    bool subfolders = true;
};

// A document open in the editor: what is searched in place of its file.
struct OpenText {
    FileStamp identity; // device and inode of its file
    std::string text;
};

struct FileHit {
    std::int32_t line = 0;   // 1-based, counted by LF
    std::int32_t column = 0; // 1-based, as the compiler counts: characters in a UTF-8 line, else bytes
    std::string lineText;    // the line without its break, cut at MaxLineText bytes
};

struct FileHits {
    std::string path;
    std::vector<FileHit> hits;
};

struct FindInFilesSummary {
    std::int64_t matches = 0;
    std::int64_t filesMatched = 0;
    std::int64_t filesSearched = 0;
    std::int64_t binarySkipped = 0;
    // Files and folders that could not be read, each with the reason.
    std::vector<std::string> unreadable;
    bool stopped = false;
};

// Where a new search looks: the scripts root of the compiler's ecompile.cfg
// when one is read, else the file panel's folder.
std::string DefaultSearchFolder(const CompilerSetup& setup, const std::string& panelFolder);

// Whether a file name fits one of the patterns.
bool MatchesFilePatterns(std::string_view name, std::string_view patterns);

// "N matches in M files (K files searched)".
std::string SummaryLine(const FindInFilesSummary& summary);

// A run of one query. The folder tree is walked first, each folder once by its
// identity (so a link back to a folder above is followed at most once), then
// every file is searched: its bytes as they are, or the open document's text
// when it is open. A file with a NUL in its first 8 KB is binary and skipped;
// a file or folder that cannot be read is counted and named, never an error.
class FindInFiles {
public:
    static constexpr std::size_t BinaryProbe = 8192;
    static constexpr std::size_t MaxLineText = 512;
    // Folders below this many levels are not entered.
    static constexpr int MaxDepth = 64;

    FindInFiles(FindInFilesQuery query, std::vector<OpenText> open);

    // The files to search, in order (folders before their subfolders, names sorted).
    std::vector<std::string> CollectFiles(FindInFilesSummary& summary, const std::atomic<bool>& stop) const;
    // Searches one file; thread-safe. Adds to the counts of `summary` when given.
    FileHits SearchFile(const std::string& path, FindInFilesSummary& summary) const;
    // Everything, the files searched by `threads` threads (this one among
    // them); onFile hears of each file with hits on this thread, in the
    // files' order, once the files before it are searched.
    FindInFilesSummary Run(const std::atomic<bool>& stop, const std::function<void(FileHits&&)>& onFile,
                           unsigned threads = 1) const;

    const FindInFilesQuery& Query() const { return query_; }

private:
    FindInFilesQuery query_;
    TextSearch search_;
    std::vector<OpenText> open_;
};

// The hits of a search text in bytes, with their lines.
std::vector<FileHit> HitsIn(std::string_view text, const TextSearch& search);

} // namespace qm
