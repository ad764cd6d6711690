// Declarations found on the compiler's tokens: comments and strings masked by its lexer, the rest read word
// by word.
#include "workspace/Declarations.h"

#include "editor/CompilerLexer.h"
#include "workspace/ConfigText.h"

#include <algorithm>
#include <deque>

namespace qm {

namespace {

bool IsWordStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$' || c >= 0x80;
}

bool IsWordChar(unsigned char c) {
    return IsWordStart(c) || (c >= '0' && c <= '9');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

const LexWords& Words() {
    static const LexWords words{Vocabulary()};
    return words;
}

} // namespace

std::string MaskCode(std::string_view text) {
    std::string masked(text);
    LexState state;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(at, end - at);
        const TokenSink sink = [&](std::size_t offset, std::size_t length, TokenClass cls) {
            if (cls != TokenClass::Comment && cls != TokenClass::String) return;
            for (std::size_t i = at + offset; i < at + offset + length; ++i)
                if (masked[i] != '\r' && masked[i] != '\n') masked[i] = cls == TokenClass::String ? '"' : ' ';
        };
        if (first)
            LexFirstLine(line, state, Words(), sink);
        else
            LexLine(line, state, Words(), sink);
        first = false;
        at = end;
    }
    return masked;
}

namespace {

// A word, number, string or punctuation mark of the masked text; eight bytes, as a
// script of megabytes holds about one token for every seven bytes.
struct Token {
    std::int32_t start = 0;
    std::uint32_t end : 31 = 0; // of one type with `word`, so that every compiler packs them into one
    std::uint32_t word : 1 = 0;
};

// The tokens of a text, cut a line at a time as the reader asks for them: comments and strings
// masked one line at a time (as MaskCode does for the whole text), so that no masked copy of the
// whole script is ever held, and the tokens behind the reader dropped. No token spans a line:
// words, numbers and ":=" hold no line break, and a masked string's quotes stop at one.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // Whether the text has a token i (one not dropped yet).
    bool Has(std::size_t i) const {
        while (i >= end_ && NextLine()) {
        }
        return i >= first_ && i < end_;
    }
    const Token& operator[](std::size_t i) const {
        Has(i);
        return held_[i - first_];
    }
    // Forgets the tokens before token i: nothing reads them again.
    void DropBefore(std::size_t i) {
        while (first_ < i && !held_.empty()) {
            held_.pop_front();
            ++first_;
        }
    }

private:
    // Cuts the next line into tokens; false at the end of the text.
    bool NextLine() const {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        end = end == std::string_view::npos ? text_.size() : end + 1;
        const std::string_view line = text_.substr(at_, end - at_);
        masked_.assign(line);
        const TokenSink sink = [this](std::size_t offset, std::size_t length, TokenClass cls) {
            if (cls != TokenClass::Comment && cls != TokenClass::String) return;
            for (std::size_t i = offset; i < offset + length && i < masked_.size(); ++i)
                if (masked_[i] != '\r' && masked_[i] != '\n')
                    masked_[i] = cls == TokenClass::String ? '"' : ' ';
        };
        if (at_ == 0)
            LexFirstLine(line, state_, Words(), sink);
        else
            LexLine(line, state_, Words(), sink);
        CutLine(masked_, at_);
        at_ = end;
        return true;
    }

    void Push(std::size_t from, std::size_t to, bool word) const {
        Token t;
        t.start = static_cast<std::int32_t>(from);
        t.end = static_cast<std::uint32_t>(to);
        t.word = word ? 1 : 0;
        held_.push_back(t);
        ++end_;
    }

    // The tokens of one masked line that starts at `base` in the text.
    void CutLine(const std::string& c, std::size_t base) const {
        std::size_t i = 0;
        while (i < c.size()) {
            const unsigned char ch = static_cast<unsigned char>(c[i]);
            if (IsBlank(c[i])) {
                ++i;
            } else if (IsWordStart(ch)) {
                std::size_t j = i + 1;
                while (j < c.size() && IsWordChar(static_cast<unsigned char>(c[j])))
                    ++j;
                Push(base + i, base + j, true);
                i = j;
            } else if (ch >= '0' && ch <= '9') {
                std::size_t j = i + 1;
                while (j < c.size() && (IsWordChar(static_cast<unsigned char>(c[j])) || c[j] == '.'))
                    ++j;
                Push(base + i, base + j, false);
                i = j;
            } else if (c[i] == '"') {
                std::size_t j = i + 1;
                while (j < c.size() && c[j] == '"')
                    ++j;
                Push(base + i, base + j, false);
                i = j;
            } else {
                const std::size_t n = (i + 1 < c.size() && c[i] == ':' && c[i + 1] == '=') ? 2 : 1;
                Push(base + i, base + i + n, false);
                i += n;
            }
        }
    }

    std::string_view text_;
    // Cut on demand from const queries.
    mutable LexState state_;
    mutable std::string masked_;
    mutable std::size_t at_ = 0;
    // Tokens first_ onwards; a deque, so that growing it never holds an old and a new copy,
    // and a token read stays where it is while more are cut.
    mutable std::deque<Token> held_;
    std::size_t first_ = 0;
    // first_ + held_.size(), asked for every token read.
    mutable std::size_t end_ = 0;
};

class Reader {
public:
    Reader(std::string_view text, bool module) : text_(text), module_(module), tokens_(text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') lineStarts_.push_back(static_cast<std::int32_t>(i + 1));
    }

    FileDeclarations Read() {
        while (tokens_.Has(at_)) {
            // A declaration reads back one token at most (the one before a body).
            if (at_ > 0) tokens_.DropBefore(at_ - 1);
            const std::size_t before = at_;
            TopLevel();
            if (at_ == before) ++at_;
        }
        return std::move(out_);
    }

private:
    std::string_view Text(const Token& t) const { return text_.substr(t.start, t.end - t.start); }
    bool Is(std::size_t i, std::string_view word) const {
        return tokens_.Has(i) && tokens_[i].word && SameName(Text(tokens_[i]), word);
    }
    bool IsPunct(std::size_t i, std::string_view p) const {
        return tokens_.Has(i) && !tokens_[i].word && Text(tokens_[i]) == p;
    }
    bool IsName(std::size_t i) const { return tokens_.Has(i) && tokens_[i].word; }

    Declaration Make(Declaration::Kind kind, const Token& t) const {
        Declaration d;
        d.kind = kind;
        d.name = std::string(Text(t));
        d.offset = t.start;
        const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), t.start) - 1;
        d.line = static_cast<std::int32_t>(line - lineStarts_.begin()) + 1;
        d.column = t.start - *line + 1;
        return d;
    }

    // The original text from token `from` up to (not including) token `to`, blanks and
    // comments between tokens squeezed to one space.
    std::string Span(std::size_t from, std::size_t to) const {
        std::string out;
        for (std::size_t i = from; i < to && tokens_.Has(i); ++i) {
            if (i > from && tokens_[i].start > tokens_[i - 1].end) out += ' ';
            out += Text(tokens_[i]);
        }
        return out;
    }

    // Moves past an expression that ends at a ',' or one of `stops` at bracket depth 0; the
    // index of the token it stopped at.
    std::size_t SkipExpression(std::size_t i, std::string_view stops) const {
        int depth = 0;
        for (; tokens_.Has(i); ++i) {
            if (tokens_[i].word) {
                if (depth == 0 && stops.find(';') != std::string_view::npos && IsStatementWord(i)) return i;
                continue;
            }
            const std::string_view p = Text(tokens_[i]);
            if (p == "(" || p == "[" || p == "{") {
                ++depth;
            } else if (p == ")" || p == "]" || p == "}") {
                if (depth == 0) return i;
                --depth;
            } else if (depth == 0 &&
                       (p == "," || (p.size() == 1 && stops.find(p[0]) != std::string_view::npos))) {
                return i;
            }
        }
        return i;
    }

    // Words that begin a declaration: a missing ";" does not swallow the next one.
    bool IsStatementWord(std::size_t i) const {
        return Is(i, "function") || Is(i, "exported") || Is(i, "program") || Is(i, "endfunction") ||
               Is(i, "endprogram") || Is(i, "const") || Is(i, "enum") || Is(i, "endenum");
    }

    // "(" params ")" at at_; the parameters read; at_ after the ")".
    std::vector<Parameter> Parameters(std::vector<Declaration>* asDeclarations) {
        std::vector<Parameter> params;
        if (!IsPunct(at_, "(")) return params;
        ++at_;
        while (tokens_.Has(at_) && !IsPunct(at_, ")")) {
            Parameter p;
            for (;;) {
                if (Is(at_, "byref")) {
                    p.byref = true;
                } else if (Is(at_, "unused")) {
                    p.unused = true;
                } else {
                    break;
                }
                ++at_;
            }
            if (!IsName(at_)) {
                at_ = SkipExpression(at_, ";");
                if (IsPunct(at_, ",")) ++at_;
                if (tokens_.Has(at_) && tokens_[at_].word) return params; // a statement: no ")"
                continue;
            }
            const Token& name = tokens_[at_++];
            p.name = std::string(Text(name));
            if (IsPunct(at_, ":=")) {
                const std::size_t end = SkipExpression(at_ + 1, ";");
                p.defaultValue = Span(at_ + 1, end);
                at_ = end;
            } else {
                at_ = SkipExpression(at_, ";");
            }
            if (asDeclarations) asDeclarations->push_back(Make(Declaration::Kind::Parameter, name));
            params.push_back(std::move(p));
            if (IsPunct(at_, ","))
                ++at_;
            else if (!IsPunct(at_, ")"))
                return params;
        }
        if (IsPunct(at_, ")")) ++at_;
        return params;
    }

    // var a, b := 1; at at_ (the "var"): each name as `kind`.
    void Variables(Declaration::Kind kind, std::vector<Declaration>& into) {
        ++at_;
        while (IsName(at_) && !IsStatementWord(at_)) {
            Declaration d = Make(kind, tokens_[at_]);
            ++at_;
            const std::size_t end = SkipExpression(at_, ";");
            if (IsPunct(at_, ":=")) d.value = Span(at_ + 1, end);
            into.push_back(std::move(d));
            at_ = end;
            if (!IsPunct(at_, ",")) break;
            ++at_;
        }
        if (IsPunct(at_, ";")) ++at_;
    }

    void Constant() {
        ++at_;
        if (!IsName(at_)) return;
        Declaration d = Make(Declaration::Kind::Constant, tokens_[at_++]);
        if (IsPunct(at_, ":=") || IsPunct(at_, "=")) {
            const std::size_t end = SkipExpression(at_ + 1, ";");
            d.value = Span(at_ + 1, end);
            at_ = end;
        }
        if (IsPunct(at_, ";")) ++at_;
        out_.declarations.push_back(std::move(d));
    }

    void Enum() {
        ++at_;
        if (IsName(at_) && !Is(at_, "endenum")) ++at_; // the enum's own name
        while (tokens_.Has(at_) && !Is(at_, "endenum")) {
            if (!IsName(at_) || IsStatementWord(at_)) {
                if (IsStatementWord(at_)) return;
                ++at_;
                continue;
            }
            Declaration d = Make(Declaration::Kind::EnumMember, tokens_[at_++]);
            if (IsPunct(at_, ":=")) {
                // The last member's value ends at endenum, which the ";" stop's statement words hold.
                const std::size_t end = SkipExpression(at_ + 1, ";");
                d.value = Span(at_ + 1, end);
                at_ = end;
            }
            out_.declarations.push_back(std::move(d));
            if (IsPunct(at_, ",")) ++at_;
        }
        if (Is(at_, "endenum")) ++at_;
    }

    // function or program at at_: its name, parameters and body.
    void Routine(Declaration::Kind kind, bool exported) {
        const char* end = kind == Declaration::Kind::Program ? "endprogram" : "endfunction";
        ++at_;
        if (!IsName(at_)) return;
        Declaration d = Make(kind, tokens_[at_++]);
        d.exported = exported;
        Scope scope;
        d.parameters = Parameters(&scope.parameters);
        scope.bodyStart = at_ > 0 ? tokens_[at_ - 1].end : 0;
        out_.declarations.push_back(std::move(d));
        while (tokens_.Has(at_) && !Is(at_, end)) {
            // A declaration that cannot stand in a body: this one lacked its end.
            if (Is(at_, "function") || Is(at_, "exported") || Is(at_, "program")) break;
            if (Is(at_, "var")) {
                Variables(Declaration::Kind::Local, scope.locals);
            } else if (Is(at_, "const")) {
                Constant();
            } else if (Is(at_, "foreach") && IsName(at_ + 1)) {
                scope.locals.push_back(Make(Declaration::Kind::Local, tokens_[at_ + 1]));
                at_ += 2;
            } else {
                ++at_;
            }
        }
        scope.bodyEnd = tokens_.Has(at_) ? tokens_[at_].start : static_cast<std::int32_t>(text_.size());
        if (Is(at_, end)) ++at_;
        out_.scopes.push_back(std::move(scope));
    }

    void TopLevel() {
        if (Is(at_, "include") || Is(at_, "use")) {
            const std::int32_t start = tokens_[at_].start;
            std::size_t end = at_;
            while (tokens_.Has(end) && !IsPunct(end, ";"))
                ++end;
            const std::int32_t stop =
                tokens_.Has(end) ? tokens_[end].end : static_cast<std::int32_t>(text_.size());
            if (auto ref = ReferenceOnLine(text_.substr(start, stop - start))) {
                const Declaration where = Make(Declaration::Kind::Global, tokens_[at_]);
                out_.references.push_back({*ref, where.line});
            }
            at_ = end + 1;
        } else if (Is(at_, "exported") && Is(at_ + 1, "function")) {
            ++at_;
            Routine(Declaration::Kind::Function, true);
        } else if (Is(at_, "function")) {
            Routine(Declaration::Kind::Function, false);
        } else if (Is(at_, "program")) {
            Routine(Declaration::Kind::Program, false);
        } else if (Is(at_, "const")) {
            Constant();
        } else if (Is(at_, "enum")) {
            Enum();
        } else if (Is(at_, "var")) {
            Variables(Declaration::Kind::Global, out_.declarations);
        } else if (module_ && IsName(at_) && IsPunct(at_ + 1, "(")) {
            Declaration d = Make(Declaration::Kind::Module, tokens_[at_++]);
            d.parameters = Parameters(nullptr);
            if (IsPunct(at_, ";")) ++at_;
            out_.declarations.push_back(std::move(d));
        } else {
            // A statement of the program's top level: its words are no declarations.
            ++at_;
        }
    }

    std::string_view text_;
    bool module_;
    Tokens tokens_;
    std::vector<std::int32_t> lineStarts_{0};
    std::size_t at_ = 0;
    FileDeclarations out_;
};

} // namespace

std::string Declaration::Signature() const {
    if (kind != Kind::Function && kind != Kind::Program && kind != Kind::Module) return name;
    std::string s = name + "(";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        if (i) s += ", ";
        if (p.byref) s += "byref ";
        if (p.unused) s += "unused ";
        s += p.name;
        if (!p.defaultValue.empty()) s += " := " + p.defaultValue;
    }
    return s + ")";
}

const char* Declaration::KindName() const {
    switch (kind) {
    case Kind::Function:
        return "function";
    case Kind::Program:
        return "program";
    case Kind::Constant:
        return "constant";
    case Kind::EnumMember:
        return "enum member";
    case Kind::Global:
        return "global";
    case Kind::Local:
        return "local";
    case Kind::Parameter:
        return "parameter";
    case Kind::Module:
        return "module function";
    }
    return "";
}

std::vector<const Declaration*> FileDeclarations::LocalsAt(std::int32_t offset) const {
    std::vector<const Declaration*> found;
    for (const Scope& scope : scopes) {
        if (offset < scope.bodyStart || offset > scope.bodyEnd) continue;
        for (const Declaration& p : scope.parameters)
            found.push_back(&p);
        for (const Declaration& local : scope.locals)
            if (local.offset < offset) found.push_back(&local);
        break;
    }
    return found;
}

FileDeclarations ReadDeclarations(std::string_view text, bool module) {
    FileDeclarations read = Reader(text, module).Read();
    read.byName.reserve(read.declarations.size());
    read.keys.reserve(read.declarations.size());
    for (std::size_t i = 0; i < read.declarations.size(); ++i) {
        read.keys.push_back(LowerAscii(read.declarations[i].name));
        read.byName.try_emplace(read.keys.back(), i);
        read.order.push_back(static_cast<std::uint32_t>(i));
    }
    std::stable_sort(read.order.begin(), read.order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return read.keys[a] < read.keys[b]; });
    return read;
}

} // namespace qm
