// The word that ends at the caret, read from the box a few characters at a time.
#include "completion/WordScan.h"

#include <algorithm>
#include <vector>

namespace qm {

bool IsLetter(std::string_view c) {
    return !c.empty() && IsLetterByte(c.front());
}

bool IsCLetter(std::string_view c) {
    return !c.empty() && c.front() >= 'A' && c.front() <= 'Z';
}

std::string_view TrimmedView(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<WordAtCaret> FindWordAtCaret(const RichTextBox& box, LetterAfterCaret after) {
    const std::int32_t s = box.SelStart();
    if (s <= 0) return std::nullopt;
    if (box.TextLength() <= 2) return std::nullopt;
    if (!IsLetter(box.TextRange(s - 1, 1))) return std::nullopt;
    if (after == LetterAfterCaret::Rejects && IsLetter(box.TextRange(s, 1))) return std::nullopt;

    // Back over letters in short reads: a word is a few letters, the text may be megabytes.
    constexpr std::int32_t Step = 64;
    std::vector<std::string> pieces; // last piece first
    std::int32_t start = s;
    while (start > 0) {
        const std::int32_t from = std::max(0, start - Step);
        const std::string chunk = box.TextRange(from, start - from);
        std::size_t i = chunk.size();
        while (i > 0 && IsLetterByte(chunk[i - 1]))
            --i;
        pieces.push_back(chunk.substr(i));
        start = from + std::int32_t(i);
        if (i > 0 || chunk.empty()) break;
    }
    WordAtCaret found;
    found.start = start;
    found.length = s - start;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        found.word += *it;
    return found;
}

} // namespace qm
