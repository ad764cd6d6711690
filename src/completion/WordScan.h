// The word that ends at the caret, as both completion popups find it: a run of the 52 ASCII letters.
#pragma once

#include "editor/RichTextBox.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// A-Z and a-z only: digits, the underscore and every other byte end a word.
constexpr bool IsLetterByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// True if the first character of c is an ASCII letter; false for "".
bool IsLetter(std::string_view c);
// True if the first character of c is a capital A-Z; false for "".
bool IsCLetter(std::string_view c);

// Leading and trailing spaces (code 32) removed, without a copy.
std::string_view TrimmedView(std::string_view text);

struct WordAtCaret {
    // 0-based offset of the word's first letter: the characters before it.
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::string word;
};

// Whether a letter right after the caret means the caret is inside a word
// rather than at the end of one.
enum class LetterAfterCaret { Rejects, Ignored };

// The letters that end at the caret of box. Nothing when the caret stands at
// 0, the text has 2 characters or fewer, the character before the caret is no
// letter, or (Rejects) the character after it is one; the end of the text
// counts as no letter. Reads only the caret, the length and the characters of
// the word and around it, never the whole text.
std::optional<WordAtCaret> FindWordAtCaret(const RichTextBox& box, LetterAfterCaret after);

} // namespace qm
