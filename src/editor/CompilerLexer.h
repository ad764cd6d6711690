// Reads script lines the way POL's compiler splits them into tokens, for colouring.
#pragma once

#include "editor/Vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace qm {

// What a run of characters is, as the compiler reads it. Normal is everything
// the editor leaves black: names, numbers, blanks.
enum class TokenClass : std::uint8_t { Normal, Comment, String, Reserved, Function, Operator };

// What is still open where a line starts: the constructs entered on lines above
// and not yet left, outermost first. Empty is plain code. Each byte is a frame:
//   'S' a string, 'M' a block comment, 'I' the text of an interpolated string,
//   'C' an expression inside its braces, 'B' a brace nested in that expression,
//   'F' the format part of an expression after its colon.
// Two states are equal when the rest of the text reads the same from them.
struct LexState {
    std::string frames;
    bool operator==(const LexState&) const = default;
};

// The vocabulary's lists prepared for the lexer: names matched whole and
// without regard to letter case, operators by their text.
class LexWords {
public:
    explicit LexWords(const Vocabulary& vocab);
    bool IsReserved(const std::string& lowerName) const { return reserved_.count(lowerName) != 0; }
    bool IsFunction(const std::string& lowerName) const { return functions_.count(lowerName) != 0; }
    // Length of the longest operator of the list at text[at..], 0 when none.
    std::size_t OperatorAt(std::string_view text, std::size_t at) const;

private:
    std::unordered_set<std::string> reserved_;
    std::unordered_set<std::string> functions_;
    std::vector<std::string> operators_; // longest first
};

// Called for each run that is not Normal: offset into the text handed over,
// length, class. Runs come in order and do not overlap.
using TokenSink = std::function<void(std::size_t offset, std::size_t length, TokenClass cls)>;

// Reads one line of text (its own line break included, if it has one) from
// `state`, reports its coloured runs and leaves in `state` what is open at its
// end. A line comment ends at a CR or an LF, as the compiler's does.
void LexLine(std::string_view line, LexState& state, const LexWords& words, const TokenSink& sink);

} // namespace qm
