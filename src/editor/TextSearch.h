// Finding a search text in script bytes as scripters search: with or without case, as a whole word or
// anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct SearchOptions {
    // eScript itself ignores case; the dialog matches it unless told otherwise.
    bool matchCase = true;
    // A match is not preceded or followed by a letter, a digit or '_'.
    bool wholeWord = false;
    bool operator==(const SearchOptions&) const = default;
};

// The Windows-1252 lower-case byte of a byte: ASCII, the accented capitals
// 0xC0..0xDE (not 0xD7, the multiplication sign), and Š Œ Ž Ÿ.
unsigned char FoldCase(unsigned char byte);
// A letter (in Windows-1252), a digit or '_': what a whole word may not touch.
bool IsWordByte(unsigned char byte);

// One search text with its options, asked of any number of texts. Positions
// are byte offsets. Matches may overlap ("aa" is found at 0 and 1 of "aaa")
// except in FindAll, which takes them from the top, each after the last.
class TextSearch {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    TextSearch(std::string_view needle, SearchOptions options);

    std::size_t Length() const { return needle_.size(); }
    bool Empty() const { return needle_.empty(); }

    // The first match that starts at or after `from`.
    std::size_t FindFrom(std::string_view text, std::size_t from) const;
    // The last match that ends at or before `end`.
    std::size_t FindBefore(std::string_view text, std::size_t end) const;
    // Whether the match stands exactly at `at` (its whole-word test included).
    bool MatchesAt(std::string_view text, std::size_t at) const;
    // Every match from the top, none overlapping the one before.
    std::vector<std::size_t> FindAll(std::string_view text) const;

private:
    bool BytesAt(std::string_view text, std::size_t at) const;
    bool WordBoundsAt(std::string_view text, std::size_t at) const;

    std::string needle_; // folded when the case does not matter
    SearchOptions options_;
    // Horspool's shifts, by the (folded) byte.
    std::size_t shift_[256];
};

// The text with `length` bytes at each of `starts` (ascending, none
// overlapping) replaced by `with`.
std::string ReplacedAt(std::string_view text, const std::vector<std::size_t>& starts, std::size_t length,
                       std::string_view with);

} // namespace qm
