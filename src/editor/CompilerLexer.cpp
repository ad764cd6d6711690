/*
 * Splits a line into coloured runs with a stack of open constructs, kept as letters in LexState's
 * frames; the top one decides how the next characters are read. Handing the same state on from
 * line to line carries strings and block comments across line breaks. LexWords copies the
 * vocabulary's lists when built and answers the name and operator lookups, so changed lists need a
 * new one.
 */
#include "editor/CompilerLexer.h"

#include <algorithm>

namespace qm {

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Bytes from 0x80 up count as letters, so a name with accented or multibyte characters stays one
// token.
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '_' || c >= 0x80;
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

} // namespace

LexWords::LexWords(const Vocabulary& vocab) {
    auto lowered = [](const std::string& s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(), Lower);
        return out;
    };
    // Names are lowered by the same ASCII rule LexLine applies before a lookup; operators are
    // matched with their case.
    for (const std::string& k : vocab.KeywordList)
        if (!k.empty()) reserved_.insert(lowered(k));
    for (const std::string& f : vocab.FunctionList)
        if (!f.empty()) functions_.insert(lowered(f));
    for (const std::string& o : vocab.OperatorList)
        if (!o.empty()) operators_.push_back(o);
    std::stable_sort(operators_.begin(), operators_.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

// The list is sorted longest first, so the first hit is the longest: with := and : listed, "a :=
// b" gives 2 at offset 2. compare throws when at lies beyond the end of text, so at may be its
// size at most.
std::size_t LexWords::OperatorAt(std::string_view text, std::size_t at) const {
    for (const std::string& o : operators_)
        if (text.compare(at, o.size(), o) == 0) return o.size();
    return 0;
}

void LexLine(std::string_view line, LexState& state, const LexWords& words, const TokenSink& sink) {
    std::string& frames = state.frames;
    const std::size_t n = line.size();
    std::size_t i = 0;
    auto emit = [&](std::size_t from, std::size_t to, TokenClass cls) {
        if (to > from) sink(from, to - from, cls);
    };
    auto at = [&](std::size_t k) -> char { return k < n ? line[k] : '\0'; };

    while (i < n) {
        const char top = frames.empty() ? '\0' : frames.back();
        if (top == 'M') { // block comment: to its closer, wherever that is
            const std::size_t close = line.find("*/", i);
            const std::size_t end = close == std::string_view::npos ? n : close + 2;
            emit(i, end, TokenClass::Comment);
            if (close != std::string_view::npos) frames.pop_back();
            i = end;
            continue;
        }
        if (top == 'S') { // string: a backslash takes the next character with it
            const std::size_t from = i;
            bool closed = false;
            while (i < n) {
                const char c = line[i];
                if (c == '\\') {
                    // The limit keeps i inside the line when the backslash is its last character.
                    i = std::min(n, i + 2);
                } else {
                    ++i;
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                }
            }
            emit(from, i, TokenClass::String);
            // An unclosed string keeps its frame and goes on in the next line.
            if (closed) frames.pop_back();
            continue;
        }
        if (top == 'I' || top == 'F') { // interpolated text, or the format part of an expression
            const std::size_t from = i;
            while (i < n) {
                const char c = line[i];
                if (c == '\\' && top == 'I') {
                    i = std::min(n, i + 2);
                } else if ((c == '{' && at(i + 1) == '{' && top == 'I') || (c == '}' && at(i + 1) == '}')) {
                    i += 2; // a doubled brace is a brace of the text
                } else if (c == '{' && top == 'I') {
                    ++i;
                    frames.push_back('C');
                    break;
                } else if (c == '}' && top == 'F') {
                    ++i;
                    frames.pop_back(); // back to the interpolated text
                    break;
                } else if (c == '"' && top == 'I') {
                    ++i;
                    frames.pop_back();
                    break;
                } else {
                    ++i;
                }
            }
            emit(from, i, TokenClass::String);
            continue;
        }

        // Code, at the top level or inside an interpolated string's braces.
        const char c = line[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        // Tested before the operators, as a slash may be listed as one. No frame is pushed, so the
        // comment cannot reach the next line.
        if (c == '/' && at(i + 1) == '/') {
            std::size_t end = line.find_first_of("\r\n", i);
            if (end == std::string_view::npos) end = n;
            emit(i, end, TokenClass::Comment);
            i = end;
            continue;
        }
        if (c == '/' && at(i + 1) == '*') {
            emit(i, i + 2, TokenClass::Comment);
            frames.push_back('M');
            i += 2;
            continue;
        }
        if (c == '"') {
            emit(i, i + 1, TokenClass::String);
            frames.push_back('S');
            ++i;
            continue;
        }
        // Has to come before the name test, since IsLetter accepts the dollar sign.
        if (c == '$' && at(i + 1) == '"') {
            emit(i, i + 2, TokenClass::String);
            frames.push_back('I');
            i += 2;
            continue;
        }
        if (top == 'C' || top == 'B') {
            if (c == '{') {
                // A nested brace gets its own frame, so its closer does not end the expression: in
                // $"{a{1}}" the frames go I, IC, ICB, IC, I. Nested braces still go on to the
                // operator lookup.
                frames.push_back('B');
            } else if (c == '}') {
                const bool closesExpression = top == 'C';
                frames.pop_back();
                if (closesExpression) {
                    // Takes the string colour, as the expression's opening brace did.
                    emit(i, i + 1, TokenClass::String);
                    ++i;
                    continue;
                }
            } else if (c == ':' && top == 'C' && at(i + 1) != ':' && at(i + 1) != '=') {
                // A colon before the closing brace with no other colon or
                // bracket between starts the expression's format.
                std::size_t k = i + 1;
                while (k < n && line[k] != '}' && line[k] != ':' && line[k] != ')')
                    ++k;
                if (k < n && line[k] == '}') {
                    // Replaces the C instead of stacking on it, so one pop at the closing brace
                    // returns to the text.
                    frames.back() = 'F';
                    if (words.OperatorAt(line, i) > 0) emit(i, i + 1, TokenClass::Operator);
                    ++i;
                    continue;
                }
            }
        }
        if (IsLetter(static_cast<unsigned char>(c))) {
            std::size_t end = i + 1;
            while (end < n && (IsLetter(static_cast<unsigned char>(line[end])) ||
                               IsDigit(static_cast<unsigned char>(line[end]))))
                ++end;
            // One buffer for every name: looking a name up allocates nothing.
            thread_local std::string lower;
            lower.assign(line.data() + i, end - i);
            std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
            // Reserved wins over function, and a function needs its bracket right after the name:
            // a blank between leaves it unpainted.
            if (words.IsReserved(lower))
                emit(i, end, TokenClass::Reserved);
            else if (at(end) == '(' && words.IsFunction(lower))
                emit(i, end, TokenClass::Function);
            i = end;
            continue;
        }
        // Consumed whole without a run, so the letters of 0x1F are not looked up as a name, nor
        // the sign in 1.5e-3 as an operator.
        if (IsDigit(static_cast<unsigned char>(c)) ||
            (c == '.' && IsDigit(static_cast<unsigned char>(at(i + 1))))) {
            // A number, a fraction and an exponent included: one token.
            std::size_t end = i;
            while (end < n && (IsDigit(static_cast<unsigned char>(line[end])) ||
                               IsLetter(static_cast<unsigned char>(line[end])) || line[end] == '.')) {
                const char d = line[end];
                // A dot with no digit after it is left for the operator lookup.
                if (d == '.' && !IsDigit(static_cast<unsigned char>(at(end + 1)))) break;
                // In 1.5e-3 the e stands at offset 3: two more and the step below put end at 6,
                // past the exponent.
                if ((d == 'e' || d == 'E') && (at(end + 1) == '+' || at(end + 1) == '-') &&
                    IsDigit(static_cast<unsigned char>(at(end + 2))))
                    end += 2;
                ++end;
            }
            i = end;
            continue;
        }
        if (const std::size_t len = words.OperatorAt(line, i); len > 0) {
            emit(i, i + len, TokenClass::Operator);
            i += len;
            continue;
        }
        // A character nothing above claims is passed over, or the loop would not move on.
        ++i;
    }
}

} // namespace qm
