// RTF for the script box: a writer of coloured runs and a forgiving reader.
//
// The reader understands the subset that carries text and its colour: groups
// with group-local colour and \uc, \colortbl (an empty entry is "auto", the
// default colour), \cfN and \plain, \par \line \sect \page (each a line break),
// \cell (a tab between cells) and \row (a line break), \tab, \'hh, \uN with its \ucN
// fallback (code points mapped to Windows-1252, '?' where it has none), the
// control symbols \~ \- \_ \{ \} \\, a few named punctuation words (\emdash,
// \lquote...), \bin, and our own {\*\qmlfcfN} after a \par, which carries the
// colour of a line feed that differs from its CR's. Font tables, style sheets,
// document info, pictures, headers and footers, field instructions and every
// other {\*...} destination are skipped; all other control words are ignored.
// Text after the document's closing brace is ignored, as real readers do
// (RichEdit often appends a NUL).
//
// Bad input never throws: braces may be unbalanced, input may stop anywhere,
// numbers are clamped, and nesting is tracked on an explicit stack whose depth
// is capped (deeper groups share the state of the deepest kept one).
#include "editor/Rtf.h"

#include "editor/ScriptFont.h"

#include "base/Cp1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <unordered_map>

namespace qm {

namespace {

constexpr char kHex[] = "0123456789abcdef";

bool IsPlainText(char c) {
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
}

void AppendNumber(std::string& out, long long n) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

} // namespace

bool LooksLikeRtf(std::string_view s) {
    return s.substr(0, 5) == "{\\rtf";
}

std::string WriteRtf(std::string_view text, const std::vector<Colour>& colours) {
    const std::size_t n = std::min(text.size(), colours.size());

    // Table entries in order of first use; entry 0 stays "auto" so every run names its colour.
    // A script has a handful of colours, where a scan beats hashing; the map takes over for many.
    constexpr std::size_t kScanLimit = 16;
    std::vector<Colour> table;
    std::unordered_map<Colour, int> index;
    auto indexOf = [&](Colour c) {
        if (table.size() <= kScanLimit) {
            const auto it = std::find(table.begin(), table.end(), c);
            return it == table.end() ? 0 : int(it - table.begin()) + 1;
        }
        const auto it = index.find(c);
        return it == index.end() ? 0 : it->second;
    };
    std::size_t runs = 0;
    std::size_t escaped = 0;
    for (std::size_t i = 0; i < n; ++i) {
        escaped += !IsPlainText(text[i]);
        if (i > 0 && colours[i] == colours[i - 1]) continue;
        ++runs;
        if (indexOf(colours[i]) != 0) continue;
        table.push_back(colours[i]);
        if (table.size() == kScanLimit + 1) {
            for (std::size_t k = 0; k < table.size(); ++k)
                index.emplace(table[k], int(k) + 1);
        } else if (table.size() > kScanLimit + 1) {
            index.emplace(colours[i], int(table.size()));
        }
    }

    std::string out;
    // Room for a colour change per run and "\'hh" per escaped byte, so that the buffer never moves.
    const std::size_t digits = std::to_string(table.size()).size();
    out.reserve(n + 3 * escaped + runs * (13 + digits) + table.size() * 32 + 160);
    // The editor's font, bold, so that the text looks as it does in the editor.
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 ";
    out += ScriptFontFamily;
    out += ";}}\r\n";
    out += "{\\colortbl ;";
    for (Colour c : table) {
        out += "\\red";
        AppendNumber(out, RedOf(c));
        out += "\\green";
        AppendNumber(out, GreenOf(c));
        out += "\\blue";
        AppendNumber(out, BlueOf(c));
        out += ';';
    }
    out += "}\r\n\\uc1\\pard\\f0\\b\\fs20";

    // A control word needs a space before a literal character only; before
    // another backslash or a line end in the source it is already delimited.
    bool needDelim = true;
    Colour current = 0;
    bool haveCurrent = false;
    auto setColour = [&](Colour c) {
        if (haveCurrent && c == current) return;
        out += "\\cf";
        AppendNumber(out, indexOf(c));
        current = c;
        haveCurrent = true;
        needDelim = true;
    };
    auto hexByte = [&](unsigned char b) {
        out += "\\'";
        out += kHex[b >> 4];
        out += kHex[b & 15];
        needDelim = false;
    };

    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        setColour(colours[i]);
        if (ch == '\r' && i + 1 < n && text[i + 1] == '\n') {
            out += "\\par";
            // A paragraph mark has one colour. When the LF's differs (an unclosed string is
            // painted through the CR only) it goes in a destination that other readers skip.
            if (colours[i + 1] != colours[i]) {
                out += "{\\*\\qmlfcf";
                AppendNumber(out, indexOf(colours[i + 1]));
                out += '}';
            }
            out += "\r\n";
            needDelim = false;
            ++i;
            continue;
        }
        if (ch == '\t') {
            out += "\\tab";
            needDelim = true;
        } else if (ch == '\\' || ch == '{' || ch == '}') {
            out += '\\';
            out += char(ch);
            needDelim = false;
        } else if (ch < 0x20 || ch >= 0x7F) {
            hexByte(ch);
        } else {
            if (needDelim) out += ' ';
            needDelim = false;
            // Most of a script is plain ASCII in long runs of one colour: copy them whole.
            std::size_t end = i + 1;
            while (end < n && colours[end] == colours[i] && IsPlainText(text[end]))
                ++end;
            out.append(text.data() + i, end - i);
            i = end - 1;
        }
    }
    out += "}\r\n";
    return out;
}

namespace {

enum class Dest : std::uint8_t { Text, Skip, ColourTable };

struct GroupState {
    int cf = -1; // colour table index; -1 is the default colour
    int uc = 1;  // fallback characters after \uN
    Dest dest = Dest::Text;
};

constexpr std::size_t kMaxDepth = 512;
constexpr long long kParamLimit = 2147483647; // parameters are clamped to 32 bits

// Destinations whose content is never text of the document.
constexpr std::string_view kSkipDestinations[] = {
    "annotation", "atnauthor",    "atnid",
    "author",     "buptim",       "colorschememapping",
    "comment",    "creatim",      "datastore",
    "doccomm",    "filetbl",      "fldinst",
    "fonttbl",    "footer",       "footerf",
    "footerl",    "footerr",      "footnote",
    "generator",  "header",       "headerf",
    "headerl",    "headerr",      "info",
    "keywords",   "latentstyles", "listoverridetable",
    "listtable",  "nonshppict",   "object",
    "operator",   "pict",         "printim",
    "revtbl",     "revtim",       "rsidtbl",
    "stylesheet", "subject",      "tc",
    "template",   "themedata",    "title",
    "txe",        "xe",           "xmlnstbl",
};
static_assert(std::is_sorted(std::begin(kSkipDestinations), std::end(kSkipDestinations)));

bool IsSkipDestination(std::string_view word) {
    return std::binary_search(std::begin(kSkipDestinations), std::end(kSkipDestinations), word);
}

// Named characters of the body, as their Windows-1252 bytes.
int NamedCharacter(std::string_view word) {
    struct Named {
        std::string_view word;
        unsigned char byte;
    };
    static constexpr Named kNamed[] = {
        {"bullet", 0x95},    {"emdash", 0x97}, {"emspace", ' '}, {"endash", 0x96},    {"enspace", ' '},
        {"ldblquote", 0x93}, {"lquote", 0x91}, {"qmspace", ' '}, {"rdblquote", 0x94}, {"rquote", 0x92},
    };
    for (const Named& n : kNamed)
        if (n.word == word) return n.byte;
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsRunCharacter(char c) {
    return c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n';
}

class Reader {
public:
    Reader(std::string_view rtf, Colour defaultColour) : in_(rtf), default_(defaultColour) {
        out_.text.reserve(rtf.size());
        out_.colours.reserve(rtf.size());
        stack_.reserve(64);
    }

    ColouredText Run() {
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '\r' || c == '\n') continue;
            ++tokens_;
            if (c == '{') {
                OpenGroup();
            } else if (c == '}') {
                if (!CloseGroup()) break;
            } else if (c == '\\') {
                Control();
            } else if (c == ';' && top().dest == Dest::ColourTable) {
                EndColourEntry();
            } else if (skipFallback_ == 0 && top().dest == Dest::Text) {
                // Copy a run of ordinary characters at once; they all take the current colour.
                const std::size_t start = pos_ - 1;
                while (pos_ < in_.size() && IsRunCharacter(in_[pos_]))
                    ++pos_;
                out_.text.append(in_.data() + start, pos_ - start);
                out_.colours.insert(out_.colours.end(), pos_ - start, CurrentColour());
            } else {
                Emit(static_cast<unsigned char>(c));
            }
        }
        return std::move(out_);
    }

private:
    GroupState& top() { return stack_.back(); }

    // The document's own group is never turned into a destination: a stray
    // \fonttbl or \* there would otherwise swallow the whole text.
    bool InsideDocument() const { return stack_.size() > 1; }

    void OpenGroup() {
        skipFallback_ = 0;
        groupOpenedAt_ = tokens_;
        if (stack_.empty()) {
            stack_.emplace_back();
        } else if (stack_.size() >= kMaxDepth) {
            ++overflow_;
        } else {
            stack_.push_back(stack_.back());
        }
    }

    // False when the document's own group has closed.
    bool CloseGroup() {
        skipFallback_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return true;
        }
        const Dest closing = stack_.back().dest;
        stack_.pop_back();
        if (stack_.empty()) return false;
        if (closing == Dest::ColourTable && top().dest != Dest::ColourTable && entryHasValue_)
            EndColourEntry(); // the last entry lacked its ';'
        return true;
    }

    void EndColourEntry() {
        colourTable_.push_back(entryHasValue_ ? RGB(entry_[0], entry_[1], entry_[2]) : default_);
        entry_ = {0, 0, 0};
        entryHasValue_ = false;
    }

    Colour ColourOf(int cf) const {
        return cf >= 0 && std::size_t(cf) < colourTable_.size() ? colourTable_[std::size_t(cf)] : default_;
    }
    Colour CurrentColour() { return ColourOf(top().cf); }

    // A fallback of \uN counts a character, a control word or a symbol as one.
    bool ConsumedAsFallback() {
        if (skipFallback_ == 0) return false;
        --skipFallback_;
        return true;
    }

    void Emit(unsigned char byte) {
        if (ConsumedAsFallback() || top().dest != Dest::Text) return;
        out_.text.push_back(char(byte));
        out_.colours.push_back(CurrentColour());
    }

    void EmitLineBreak() {
        if (ConsumedAsFallback() || top().dest != Dest::Text) return;
        const Colour colour = CurrentColour();
        out_.text.append("\r\n");
        out_.colours.push_back(colour);
        out_.colours.push_back(colour);
    }

    void Control() {
        if (pos_ >= in_.size()) return;
        if (!IsLetter(in_[pos_])) {
            Symbol(in_[pos_++]);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_]))
            ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);
        bool negative = false;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        bool hasParam = false;
        long long param = 0;
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            hasParam = true;
            param = std::min(param * 10 + (in_[pos_] - '0'), kParamLimit);
            ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        Word(word, hasParam, int(negative ? -param : param));
    }

    void Symbol(char c) {
        switch (c) {
        case '\'': {
            int value = 0;
            int digits = 0;
            for (int h; digits < 2 && pos_ < in_.size() && (h = HexValue(in_[pos_])) >= 0; ++digits, ++pos_)
                value = value * 16 + h;
            if (digits > 0) Emit(static_cast<unsigned char>(value));
            return;
        }
        case '\\':
        case '{':
        case '}':
            Emit(static_cast<unsigned char>(c));
            return;
        case '~':
            Emit(0xA0);
            return;
        case '_':
            Emit('-');
            return;
        case '\r':
        case '\n':
            EmitLineBreak(); // a backslash before a line end is a paragraph mark
            return;
        case '*':
            // Only as the first thing in a group does \* mark an ignorable destination.
            if (InsideDocument() && tokens_ == groupOpenedAt_ + 1) top().dest = Dest::Skip;
            return;
        default: // \- optional hyphen, \| \: and unknown symbols have no text
            ConsumedAsFallback();
            return;
        }
    }

    void Word(std::string_view word, bool hasParam, int param) {
        GroupState& state = top();
        if (word == "bin") {
            // Binary data is raw bytes, braces included, and belongs to its destination, never to the text.
            const std::size_t len = hasParam && param > 0 ? std::size_t(param) : 0;
            pos_ += std::min(len, in_.size() - pos_);
            ConsumedAsFallback();
            return;
        }
        if (word == "qmlfcf") {
            // Our own writer's colour of the LF of the paragraph mark just read.
            const std::string& text = out_.text;
            if (text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\n')
                out_.colours.back() = ColourOf(hasParam ? param : 0);
            return;
        }
        if (state.dest == Dest::ColourTable) {
            const auto v = std::uint8_t(std::clamp(param, 0, 255));
            if (word == "red")
                entry_[0] = v, entryHasValue_ = true;
            else if (word == "green")
                entry_[1] = v, entryHasValue_ = true;
            else if (word == "blue")
                entry_[2] = v, entryHasValue_ = true;
            return;
        }
        if (state.dest == Dest::Skip) return;
        if (word == "cf") {
            state.cf = hasParam ? param : 0;
        } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
            EmitLineBreak();
        } else if (word == "cell") {
            // Cells of a row stand apart by a tab; the row's end drops the last one.
            Emit('\t');
            afterCell_ = out_.text.size();
        } else if (word == "row") {
            if (!out_.text.empty() && out_.text.size() == afterCell_ && out_.text.back() == '\t') {
                out_.text.pop_back();
                out_.colours.pop_back();
            }
            EmitLineBreak();
        } else if (word == "tab") {
            Emit('\t');
        } else if (word == "u" && hasParam) {
            if (!ConsumedAsFallback()) {
                EmitUnicode(param);
                skipFallback_ = state.uc;
            }
        } else if (word == "uc") {
            state.uc = std::max(param, 0);
        } else if (word == "plain") {
            state.cf = -1;
        } else if (word == "colortbl") {
            if (InsideDocument()) {
                colourTable_.clear();
                entry_ = {0, 0, 0};
                entryHasValue_ = false;
                state.dest = Dest::ColourTable;
            }
        } else if (IsSkipDestination(word)) {
            if (InsideDocument()) state.dest = Dest::Skip;
        } else if (const int named = NamedCharacter(word); named >= 0) {
            Emit(static_cast<unsigned char>(named));
        } else {
            ConsumedAsFallback();
        }
    }

    void EmitUnicode(int param) {
        long long cp = param;
        if (cp < 0) cp += 65536; // writers put code points above 32767 as signed 16-bit values
        // The low half of a surrogate pair adds no character of its own.
        if (cp >= 0xDC00 && cp <= 0xDFFF && out_.text.size() == afterHighSurrogate_) return;
        const int byte = cp >= 0 && cp <= 0x10FFFF ? UnicodeToCp1252(char32_t(cp)) : -1;
        Emit(static_cast<unsigned char>(byte >= 0 ? byte : '?'));
        afterHighSurrogate_ = cp >= 0xD800 && cp <= 0xDBFF ? out_.text.size() : std::string::npos;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t tokens_ = 0;
    std::size_t groupOpenedAt_ = 0;
    Colour default_;
    ColouredText out_;
    std::vector<GroupState> stack_;
    std::size_t overflow_ = 0; // groups opened beyond kMaxDepth, sharing the deepest state
    std::vector<Colour> colourTable_;
    std::array<std::uint8_t, 3> entry_{0, 0, 0};
    bool entryHasValue_ = false;
    int skipFallback_ = 0;
    std::size_t afterHighSurrogate_ = std::string::npos; // text size just after a high surrogate's '?'
    std::size_t afterCell_ = std::string::npos;          // text size just after a cell's tab
};

} // namespace

ColouredText ReadRtf(std::string_view rtf, Colour defaultColour) {
    if (!LooksLikeRtf(rtf)) return {std::string(rtf), std::vector<Colour>(rtf.size(), defaultColour)};
    return Reader(rtf, defaultColour).Run();
}

} // namespace qm
