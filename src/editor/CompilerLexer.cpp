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

bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The language's own words (the compiler reads them in any letter case). After
// any of them but `true`, `false` and `uninit`, which are values, a `/` may
// open a regex literal.
const char* const LanguageWords[] = {
    "if",       "then",       "elseif",     "endif",  "else",     "goto",       "return",   "const",
    "var",      "do",         "dowhile",    "while",  "endwhile", "exit",       "function", "endfunction",
    "exported", "use",        "include",    "break",  "continue", "for",        "endfor",   "to",
    "foreach",  "endforeach", "repeat",     "until",  "program",  "endprogram", "case",     "default",
    "endcase",  "enum",       "endenum",    "class",  "endclass", "downto",     "step",     "reference",
    "out",      "inout",      "string",     "long",   "integer",  "unsigned",   "signed",   "real",
    "float",    "double",     "as",         "and",    "or",       "not",        "byref",    "unused",
    "error",    "hash",       "dictionary", "struct", "array",    "stack",      "in",       "is"};

// Length of the line terminator (CR, LF, or U+2028/U+2029 in UTF-8) at text[at], 0 when none.
std::size_t LineSeparatorAt(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == '\r' || c == '\n') return 1;
    if (c == '\xE2' && text.compare(at, 2, "\xE2\x80") == 0 && at + 2 < text.size() &&
        (text[at + 2] == '\xA8' || text[at + 2] == '\xA9'))
        return 3;
    return 0;
}

// The end of a regex literal `/.../flags` starting at text[at], 0 when none
// closes on this line. The first character is no `*` or `/` (those open
// comments); a backslash takes the next character, a `[...]` class may hold a `/`.
std::size_t RegexEnd(std::string_view text, std::size_t at) {
    const std::size_t n = text.size();
    std::size_t k = at + 1;
    if (k >= n || text[k] == '*' || text[k] == '/') return 0;
    auto backslashed = [&](std::size_t& pos) { // text[pos] is a backslash
        if (pos + 1 >= n || LineSeparatorAt(text, pos + 1) != 0) return false;
        pos += 2;
        return true;
    };
    while (k < n) {
        const char c = text[k];
        if (LineSeparatorAt(text, k) != 0) return 0;
        if (c == '\\') {
            if (!backslashed(k)) return 0;
        } else if (c == '[') {
            ++k;
            while (k < n && text[k] != ']') {
                if (LineSeparatorAt(text, k) != 0) return 0;
                if (text[k] == '\\') {
                    if (!backslashed(k)) return 0;
                } else {
                    ++k;
                }
            }
            if (k >= n) return 0;
            ++k;
        } else if (c == '/') {
            ++k;
            while (k < n && IsLetter(static_cast<unsigned char>(text[k])))
                ++k;
            return k;
        } else {
            ++k;
        }
    }
    return 0;
}

// [eE] [+-]? digits at text[at]: the end of the exponent, or `at` when there is none.
std::size_t ExponentEnd(std::string_view text, std::size_t at) {
    const std::size_t n = text.size();
    if (at >= n || (text[at] != 'e' && text[at] != 'E')) return at;
    std::size_t k = at + 1;
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    if (k >= n || !IsDigit(static_cast<unsigned char>(text[k]))) return at;
    while (k < n && IsDigit(static_cast<unsigned char>(text[k])))
        ++k;
    return k;
}

struct Number {
    std::size_t end;
    bool operand; // binary and hex float literals are not among the compiler's operands before a `/`
};

// The longest number token at text[at] (a digit, or a point before a digit),
// as the compiler's forms allow: decimal, 0x hex, octal, 0b binary, a float
// with a point and/or an exponent, a hex float with its p exponent. What
// follows it (a letter, a sign) is a token of its own.
Number NumberAt(std::string_view text, std::size_t at) {
    const std::size_t n = text.size();
    auto digitsFrom = [&](std::size_t k, bool (*is)(unsigned char)) {
        while (k < n && is(static_cast<unsigned char>(text[k])))
            ++k;
        return k;
    };
    auto ch = [&](std::size_t k) -> char { return k < n ? text[k] : '\0'; };
    Number best{at, true};
    auto consider = [&](std::size_t end, bool operand) {
        if (end > best.end) best = {end, operand};
    };
    if (text[at] == '.') { // '.' digits exponent?
        consider(ExponentEnd(text, digitsFrom(at + 1, IsDigit)), true);
        return best;
    }
    const std::size_t digits = digitsFrom(at, IsDigit);
    consider(text[at] == '0' ? at + 1 : digits, true); // decimal
    if (text[at] == '0') {
        if (ch(at + 1) == 'x' || ch(at + 1) == 'X') {
            const std::size_t hex = digitsFrom(at + 2, IsHexDigit);
            if (hex > at + 2) consider(hex, true);
            // Hex floats: hex '.'? | hex? '.' hex, then [pP] [+-]? digits.
            auto hexFloat = [&](std::size_t p) {
                if (ch(p) != 'p' && ch(p) != 'P') return;
                std::size_t k = p + 1;
                if (ch(k) == '+' || ch(k) == '-') ++k;
                if (!IsDigit(static_cast<unsigned char>(ch(k)))) return;
                consider(digitsFrom(k, IsDigit), false);
            };
            if (hex > at + 2) hexFloat(hex);
            if (ch(hex) == '.') {
                if (hex > at + 2) hexFloat(hex + 1);
                const std::size_t fraction = digitsFrom(hex + 1, IsHexDigit);
                if (fraction > hex + 1) hexFloat(fraction);
            }
        }
        const std::size_t octal = digitsFrom(at + 1, [](unsigned char c) { return c >= '0' && c <= '7'; });
        if (octal > at + 1) consider(octal, true);
        if (ch(at + 1) == 'b' || ch(at + 1) == 'B') {
            const std::size_t binary =
                digitsFrom(at + 2, [](unsigned char c) { return c == '0' || c == '1'; });
            if (binary > at + 2) consider(binary, false);
        }
    }
    if (ch(digits) == '.')
        consider(ExponentEnd(text, digitsFrom(digits + 1, IsDigit)), true);
    else
        consider(ExponentEnd(text, digits), true);
    return best;
}

// Length of the language's punctuation token at text[at] (its longest), 0 when
// no token of the language starts with that character.
std::size_t PunctuationAt(std::string_view text, std::size_t at) {
    const char c = text[at];
    const char d = at + 1 < text.size() ? text[at + 1] : '\0';
    switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case ';':
    case ',':
    case '~':
    case '@':
    case '^':
        return 1;
    case '.':
        if (d == '.' && at + 2 < text.size() && text[at + 2] == '.') return 3;
        return d == '+' || d == '-' || d == '?' ? 2 : 1;
    case '+':
    case '-':
        return d == c || d == '=' || (c == '-' && d == '>') ? 2 : 1;
    case '*':
    case '/':
    case '%':
    case '!':
    case '=':
        return d == '=' ? 2 : 1;
    case '<':
        return d == '=' || d == '<' || d == '>' ? 2 : 1;
    case '>':
        return d == '=' || d == '>' ? 2 : 1;
    case '&':
    case '|':
        return d == c ? 2 : 1;
    case ':':
        return d == ':' || d == '=' ? 2 : 1;
    case '?':
        return d == ':' ? 2 : 1;
    default:
        return 0;
    }
}

} // namespace

LexWords::LexWords(const Vocabulary& vocab) {
    auto lowered = [](const std::string& s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(), Lower);
        return out;
    };
    for (const char* w : LanguageWords)
        kinds_[w] |= Keyword;
    for (const std::string& k : vocab.KeywordList)
        if (!k.empty()) kinds_[lowered(k)] |= Reserved;
    for (const std::string& f : vocab.FunctionList)
        if (!f.empty()) kinds_[lowered(f)] |= Function;
    for (const std::string& o : vocab.OperatorList)
        if (!o.empty()) {
            operators_.push_back(o);
            opens_[static_cast<unsigned char>(o[0])] = true;
        }
    std::stable_sort(operators_.begin(), operators_.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::size_t LexWords::OperatorAt(std::string_view text, std::size_t at) const {
    if (at >= text.size() || !opens_[static_cast<unsigned char>(text[at])]) return 0;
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
            state.operand = true; // once it closes
            ++i;
            continue;
        }
        if (c == '$' && at(i + 1) == '"') {
            emit(i, i + 2, TokenClass::String);
            frames.push_back('I');
            state.operand = false;
            i += 2;
            continue;
        }
        if (c == '/' && !state.operand) {
            if (const std::size_t end = RegexEnd(line, i); end > 0) {
                emit(i, end, TokenClass::String);
                i = end;
                continue;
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
            const std::uint8_t kind = words.KindOf(lower);
            if (kind & LexWords::Reserved)
                emit(i, end, TokenClass::Reserved);
            else if ((kind & LexWords::Function) && at(end) == '(')
                emit(i, end, TokenClass::Function);
            state.operand = (kind & LexWords::Keyword) == 0;
            i = end;
            continue;
        }
        if (IsDigit(static_cast<unsigned char>(c)) ||
            (c == '.' && IsDigit(static_cast<unsigned char>(at(i + 1))))) {
            const Number number = NumberAt(line, i);
            state.operand = number.operand;
            i = number.end;
            continue;
        }
        const std::size_t length = PunctuationAt(line, i);
        if (length == 0) { // no token of the language: coloured as the list says
            const std::size_t len = words.OperatorAt(line, i);
            if (len > 0) emit(i, i + len, TokenClass::Operator);
            i += std::max<std::size_t>(len, 1);
            continue;
        }
        if (top == 'C' || top == 'B') {
            if (c == '{') {
                frames.push_back('B');
            } else if (c == '}') {
                const bool closesExpression = top == 'C';
                frames.pop_back();
                if (closesExpression) {
                    emit(i, i + 1, TokenClass::String);
                    state.operand = false; // the text goes on
                    ++i;
                    continue;
                }
            } else if (c == ':' && length == 1 && top == 'C') {
                // A colon (not part of `::`, `:=` or `?:`) before the closing
                // brace with no other colon or bracket between starts the
                // expression's format.
                std::size_t k = i + 1;
                while (k < n && line[k] != '}' && line[k] != ':' && line[k] != ')')
                    ++k;
                if (k < n && line[k] == '}') {
                    frames.back() = 'F';
                    if (words.OperatorAt(line, i) > 0) emit(i, i + 1, TokenClass::Operator);
                    state.operand = false;
                    ++i;
                    continue;
                }
            }
        }
        // The token's characters are coloured as far as the list's operators cover them.
        for (std::size_t k = i; k < i + length;) {
            const std::size_t len = std::min(words.OperatorAt(line, k), i + length - k);
            if (len > 0) emit(k, k + len, TokenClass::Operator);
            k += std::max<std::size_t>(len, 1);
        }
        state.operand = (length == 1 && (c == ')' || c == ']')) ||
                        (length == 2 && (c == '+' || c == '-') && at(i + 1) == c);
        i += length;
        continue;
    }
}

void LexFirstLine(std::string_view line, LexState& state, const LexWords& words, const TokenSink& sink) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (line.substr(0, mark.size()) != mark) return LexLine(line, state, words, sink);
    LexLine(line.substr(mark.size()), state, words,
            [&](std::size_t offset, std::size_t length, TokenClass cls) {
                sink(offset + mark.size(), length, cls);
            });
}

} // namespace qm
