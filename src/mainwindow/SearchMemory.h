// What the searches remember between searches and runs: the options, the last ten search texts, and what a
// search says.
#pragma once

#include "editor/POLSyntax.h"
#include "editor/TextSearch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class SearchMemory {
public:
    static constexpr std::size_t Limit = 10;

    SearchOptions options;

    // `text` becomes the newest; an earlier entry of it goes, and so does the
    // oldest beyond the limit. An empty text is not kept. Whether the list changed.
    bool Remember(std::string_view text);
    // Kept as given, newest first, without repeats or empty texts, cut to the limit.
    void SetHistory(const std::vector<std::string>& texts);
    // Newest first; bytes, as the script holds them.
    const std::vector<std::string>& History() const { return history_; }
    // The text of the last search, "" before the first.
    std::string Last() const { return history_.empty() ? std::string() : history_.front(); }

private:
    std::vector<std::string> history_;
};

// What status panel 1 says after a search in the direction given: "" for a plain hit.
std::string SearchMessage(const POLSyntax::FindReport& report, bool down);
// After Replace All.
std::string ReplacedMessage(std::int32_t count);

// The search text a search command starts from: the selection when it is
// one line, else the word at the caret.
std::string SearchSeed(const POLSyntax& editor);

} // namespace qm
