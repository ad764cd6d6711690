// Reads script lines the way POL's compiler splits them into tokens, for colouring.
#pragma once

#include "editor/Vocabulary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

// What a run of characters is, as the compiler reads it. Normal is everything
// the editor leaves black: names, numbers, blanks.
enum class TokenClass : std::uint8_t { Normal, Comment, String, Reserved, Function, Operator };

// What is still open where a line starts: the constructs entered on lines above
// and not yet left, outermost first. Empty is plain code. Each byte is a frame:
//   'S' a string, 'M' a block comment, 'I' the text of an interpolated string,
//   'C' an expression inside its braces, 'B' a brace nested in that expression,
//   'F' the format part of an expression after its colon.
// `operand` is whether the last token read (comments and blanks aside) ends
// an operand (a name, a number, a string, a closing bracket, `++`): after one
// a `/` divides, anywhere else it may open a regex literal.
// Two states are equal when the rest of the text reads the same from them.
struct LexState {
    std::string frames;
    bool operand = false;
    bool operator==(const LexState&) const = default;
};

// The vocabulary's lists prepared for the lexer: names matched whole and
// without regard to letter case, operators by their text.
class LexWords {
public:
    explicit LexWords(const Vocabulary& vocab);
    // What a name is, found with one look-up: the list's reserved word, a known
    // function, a word of the language that is no operand (`if`, `and`; not
    // `true`, `uninit` or a plain name).
    enum Kind : std::uint8_t { Reserved = 1, Function = 2, Keyword = 4 };
    std::uint8_t KindOf(const std::string& lowerName) const {
        const auto it = kinds_.find(lowerName);
        return it == kinds_.end() ? 0 : it->second;
    }
    // Length of the longest operator of the list at text[at..], 0 when none.
    std::size_t OperatorAt(std::string_view text, std::size_t at) const;

private:
    std::unordered_map<std::string, std::uint8_t> kinds_;
    std::vector<std::string> operators_; // longest first
    std::array<bool, 256> opens_{};      // the characters an operator starts with
};

// Called for each run that is not Normal: offset into the text handed over,
// length, class. Runs come in order and do not overlap.
using TokenSink = std::function<void(std::size_t offset, std::size_t length, TokenClass cls)>;

// Reads one line of text (its own line break included, if it has one) from
// `state`, reports its coloured runs and leaves in `state` what is open at its
// end. A line comment ends at a CR or an LF, as the compiler's does.
void LexLine(std::string_view line, LexState& state, const LexWords& words, const TokenSink& sink);
// LexLine for the first line of a text: a leading UTF-8 byte order mark is
// read past and left uncoloured, as the compiler drops it.
void LexFirstLine(std::string_view line, LexState& state, const LexWords& words, const TokenSink& sink);

} // namespace qm
