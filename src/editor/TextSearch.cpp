// Horspool's search over script bytes, folded through a table when the case does not matter.
#include "editor/TextSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qm {

namespace {

// Finds a byte string by sliding a window down the text and skipping ahead by what its last byte
// allows. The two 256-entry tables are built at compile time: one folds case, the other marks the
// bytes of a word. The constructor folds the needle once and derives the shifts from it, so a
// search without case folds only the text bytes it reads. FindFrom, FindBefore and MatchesAt
// accept a place through BytesAt, then WordBoundsAt; FindAll repeats FindFrom, and its starts are
// in the order ReplacedAt needs.
constexpr std::array<unsigned char, 256> MakeFold() {
    std::array<unsigned char, 256> fold{};
    for (int b = 0; b < 256; ++b)
        fold[std::size_t(b)] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        fold[std::size_t(b)] = static_cast<unsigned char>(b + 0x20);
    // 0xD7 is left alone because adding 0x20 would fold the multiplication sign into the division
    // sign, 0xF7.
    for (int b = 0xC0; b <= 0xDE; ++b)
        if (b != 0xD7) fold[std::size_t(b)] = static_cast<unsigned char>(b + 0x20);
    fold[0x8A] = 0x9A; // Š š
    fold[0x8C] = 0x9C; // Œ œ
    fold[0x8E] = 0x9E; // Ž ž
    fold[0x9F] = 0xFF; // Ÿ ÿ
    return fold;
}

constexpr std::array<unsigned char, 256> kFold = MakeFold();

constexpr std::array<bool, 256> MakeWord() {
    std::array<bool, 256> word{};
    for (int b = '0'; b <= '9'; ++b)
        word[std::size_t(b)] = true;
    for (int b = 'A'; b <= 'Z'; ++b)
        word[std::size_t(b)] = word[std::size_t(b + 0x20)] = true;
    word['_'] = true;
    for (int b : {0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA})
        word[std::size_t(b)] = true;
    for (int b = 0xC0; b <= 0xFF; ++b)
        if (b != 0xD7 && b != 0xF7) word[std::size_t(b)] = true;
    return word;
}

constexpr std::array<bool, 256> kWord = MakeWord();

unsigned char At(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

} // namespace

unsigned char FoldCase(unsigned char byte) {
    return kFold[byte];
}

bool IsWordByte(unsigned char byte) {
    return kWord[byte];
}

TextSearch::TextSearch(std::string_view needle, SearchOptions options) : needle_(needle), options_(options) {
    if (!options_.matchCase)
        for (char& c : needle_)
            c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
    const std::size_t n = needle_.size();
    std::fill(std::begin(shift_), std::end(shift_), n);
    // The last byte is left out, as its shift would be 0 and FindFrom would stand still. A later
    // occurrence overwrites an earlier one, so the smallest shift wins: "abcab" gives a 1, b 3, c
    // 2 and every other byte 5.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto b = static_cast<unsigned char>(needle_[i]);
        shift_[b] = n - 1 - i;
        // Every byte that folds to this one shifts alike.
        if (!options_.matchCase)
            for (int other = 0; other < 256; ++other)
                if (kFold[std::size_t(other)] == b) shift_[other] = n - 1 - i;
    }
}

bool TextSearch::BytesAt(std::string_view text, std::size_t at) const {
    const std::size_t n = needle_.size();
    // Compared by subtraction so that a huge `at` cannot overflow; the first test keeps the
    // subtraction from wrapping.
    if (at > text.size() || text.size() - at < n) return false;
    if (options_.matchCase) return std::memcmp(text.data() + at, needle_.data(), n) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (kFold[At(text, at + i)] != static_cast<unsigned char>(needle_[i])) return false;
    return true;
}

bool TextSearch::WordBoundsAt(std::string_view text, std::size_t at) const {
    if (!options_.wholeWord) return true;
    const std::size_t end = at + needle_.size();
    // Only the neighbours are tested, not the needle's own ends: "(" is refused in "f(x)" because
    // of the f before it.
    return (at == 0 || !kWord[At(text, at - 1)]) && (end >= text.size() || !kWord[At(text, end)]);
}

bool TextSearch::MatchesAt(std::string_view text, std::size_t at) const {
    // BytesAt accepts an empty needle, so it is refused here.
    return !needle_.empty() && BytesAt(text, at) && WordBoundsAt(text, at);
}

std::size_t TextSearch::FindFrom(std::string_view text, std::size_t from) const {
    const std::size_t n = needle_.size();
    if (n == 0 || from > text.size() || text.size() - from < n) return npos;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const auto last = static_cast<unsigned char>(needle_[n - 1]);
    for (std::size_t at = from; at + n <= text.size();) {
        const unsigned char tail = data[at + n - 1];
        const unsigned char key = options_.matchCase ? tail : kFold[tail];
        if (key == last && BytesAt(text, at)) {
            if (WordBoundsAt(text, at)) return at;
            ++at;
            continue;
        }
        // The raw byte is enough here, since the constructor gave all bytes that fold alike the
        // same shift. For "abcab" in "xxcabcab" the window at 0 ends in b but differs, moves by 3
        // and matches at 3.
        at += shift_[tail];
    }
    return npos;
}

std::size_t TextSearch::FindBefore(std::string_view text, std::size_t end) const {
    const std::size_t n = needle_.size();
    end = std::min(end, text.size());
    if (n == 0 || end < n) return npos;
    // The test comes before the decrement, so the unsigned position runs from end - n down to 0
    // without wrapping.
    for (std::size_t at = end - n + 1; at-- > 0;) {
        const auto first = options_.matchCase ? At(text, at) : kFold[At(text, at)];
        if (first == static_cast<unsigned char>(needle_[0]) && BytesAt(text, at) && WordBoundsAt(text, at))
            return at;
    }
    return npos;
}

std::vector<std::size_t> TextSearch::FindAll(std::string_view text) const {
    std::vector<std::size_t> found;
    // Stepping by the whole length keeps matches apart: "aa" in "aaaa" gives 0 and 2. An empty
    // needle ends the loop at once, as FindFrom returns npos for it.
    for (std::size_t at = FindFrom(text, 0); at != npos; at = FindFrom(text, at + needle_.size()))
        found.push_back(at);
    return found;
}

std::string ReplacedAt(std::string_view text, const std::vector<std::size_t>& starts, std::size_t length,
                       std::string_view with) {
    std::string out;
    // The exact final size: "a-b-c" with "++" for both dashes needs 5 - 2 + 4 = 7 bytes.
    out.reserve(text.size() - starts.size() * length + starts.size() * with.size());
    std::size_t done = 0;
    for (const std::size_t at : starts) {
        out.append(text.substr(done, at - done));
        out.append(with);
        done = at + length;
    }
    out.append(text.substr(std::min(done, text.size())));
    return out;
}

} // namespace qm
