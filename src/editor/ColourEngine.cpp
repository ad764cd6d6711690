// The recolour span, and the seven colouring passes worked out in a few sweeps and painted as runs.
#include "editor/ColourEngine.h"

#include "editor/FoldedTrie.h"
#include "editor/MultiMatcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace qm {

ColourSpan SpanToRecolour(const RichTextBox& box, std::int32_t lastCaret) {
    // The rule reads the text followed by a CR LF; the box answers in positions
    // of the text alone. The CR LF pairs of that reading are the text's own
    // and the appended one at textLength (a CR ending the text is followed by
    // CR, never by LF).
    const std::int32_t textLength = box.TextLength();
    const std::int32_t caret = box.SelStart();
    const std::int32_t low = std::min(lastCaret, caret);
    const std::int32_t high = std::max(lastCaret, caret);

    ColourSpan span;
    // The start: behind the last CR LF lying wholly before position low - 1,
    // i.e. one that starts at low - 3 or before; a caret at the very start of
    // a line thus brings the line before it in. As low <= caret <= textLength,
    // the appended pair never qualifies.
    if (low >= 2) {
        span.start = box.LineStartOf(low - 1);
        // A box that counts a position between CR and LF to the following line
        // answers low here; the pair at low - 2 does not lie before low - 1.
        if (span.start > low - 1) span.start = box.LineStartOf(low - 2);
    }
    // The end: a CR LF begins at or after high exactly when high <= textLength
    // (the appended pair begins at textLength); then the first pair at or after
    // the caret ends the span, else the span runs into the appended CR.
    if (high > textLength) {
        span.end = textLength;
        span.pastEnd = true;
    } else {
        std::int32_t cr = box.LineEndOf(caret);
        // The caret between CR and LF: that pair begins before it, the next one counts.
        if (cr < caret) cr = box.LineEndOf(caret + 1);
        span.end = cr;
    }
    span.end = std::max(span.end, span.start);
    return span;
}

namespace {

// Colour classes numbered in pass order: where passes overlap the later one
// wins, so a character's final colour is that of the highest pass painting it,
// whatever order the matches are found in.
enum Pass : std::uint8_t {
    None = 0,
    Reserved = 1,
    Function = 2,
    Operator = 3,
    String = 4,
    LineComment = 5,
    BlockOpen = 6,
    BlockClose = 7,
};

// Codes 65..122: A-Z, [ \ ] ^ _ ` and a-z.
constexpr bool IsWordChar(unsigned char c) {
    return c >= 'A' && c <= 'z';
}

bool AllWordChars(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return IsWordChar(static_cast<unsigned char>(ch)); });
}

void Raise(std::uint8_t* owner, std::size_t from, std::size_t to, std::uint8_t pass) {
    for (std::size_t j = from; j < to; ++j)
        owner[j] = std::max(owner[j], pass);
}

// Whether a name's head equals its tail, so that it can occur overlapping itself.
bool Border(std::string_view folded) {
    for (std::size_t k = 1; k < folded.size(); ++k)
        if (folded.compare(0, k, folded, folded.size() - k, k) == 0) return true;
    return false;
}

bool FoldedAt(const unsigned char* text, std::size_t at, std::string_view folded) {
    for (std::size_t k = 0; k < folded.size(); ++k)
        if (FoldAscii(text[at + k]) != static_cast<unsigned char>(folded[k])) return false;
    return true;
}

constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t High = 0x8080808080808080ull;

// Bit j of each of the eight bytes of x gathered into one byte, byte 0 lowest.
constexpr std::uint64_t GatherBit(std::uint64_t x, int j) {
    return (((x >> j) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
}

// The position of the first set bit at or after from in a bitmap of count bits, or count.
std::size_t NextBit(const std::vector<std::uint64_t>& bits, std::size_t from, std::size_t count) {
    if (from >= count) return count;
    std::size_t block = from / 64;
    std::uint64_t word = bits[block] & (~std::uint64_t(0) << (from % 64));
    while (word == 0) {
        if (++block == bits.size()) return count;
        word = bits[block];
    }
    return std::min(count, block * 64 + std::size_t(std::countr_zero(word)));
}

// Bit j set when byte j of the eight at p differs from the byte before it.
std::uint64_t ChangeMask(const std::uint8_t* p) {
    std::uint64_t x, y;
    std::memcpy(&x, p, sizeof x);
    std::memcpy(&y, p - 1, sizeof y);
    const std::uint64_t d = x ^ y;
    return GatherBit((((d & Low7) + Low7) | d) & High, 7);
}

constexpr std::size_t npos = std::string_view::npos;
constexpr std::ptrdiff_t kNoBreak = PTRDIFF_MAX;

// What the reading of a text carries past a place into the text after it: a
// string whose closing quote is still to come (and whether a CR LF has come
// since its opening one), and a line comment that runs on to its CR. Every
// other pass starts afresh behind a character that no entry holds.
struct Carry {
    enum : std::uint8_t { NoString, InString, InStringPastBreak };
    std::uint8_t string = NoString;
    bool comment = false;
    bool operator==(const Carry&) const = default;
};

// A place in a chunk whose carry is known.
struct Checkpoint {
    std::int32_t at = 0;
    Carry carry;
};

// Places are kept about this many characters apart: the most a keystroke reads again on either side of it.
constexpr std::int32_t kCheckpointStep = 1024;
// Lines shorter than this are coloured whole; longer ones are remembered (when no more than
// kRememberedLines).
constexpr std::int32_t kRememberedLength = 16 * 1024;
constexpr std::int32_t kRememberedLines = 4;
// Spans of more lines than that are read this much at a time: the scratch of a
// piece is less than what is kept between keystrokes.
constexpr std::int32_t kPieceLength = 256 * 1024;

} // namespace

struct ColourEngine::Matchers {
    const Vocabulary* vocab = nullptr;
    std::uint64_t generation = 0;
    std::array<std::size_t, 4> sizes{};

    // Reserved words made only of word characters must be whole word runs
    // (their neighbours are non-word characters, and an occurrence overlapping
    // them from the left would contain one), so they are looked up per run.
    FoldedTrie keywords;
    // By first byte: bit min(length, 63), and bit (folded last byte & 63).
    std::array<std::uint64_t, 256> keywordLengths{}, keywordLasts{};

    // Functions end right before a "(", so each "(" walks a reversed trie back.
    FoldedTrie functions;
    struct Name {
        std::string folded;
        // For a name that can overlap itself (its head equals its tail): the
        // search resumes behind each occurrence, so a later overlapping one is
        // missed. Those occurrences lie in one run of the name's own characters.
        int memo = -1;
        std::bitset<256> chars;
    };
    std::vector<Name> functionNames; // by trie id
    struct Memo {
        bool valid = false;
        std::size_t scanned = 0; // occurrences starting before this are accounted for
        std::size_t next = 0;    // where the search resumes
    };
    std::vector<Memo> memos;

    // Per byte: Operator when a one-character operator entry matches it (low
    // bits), and flags for the bitmaps below.
    enum : std::uint8_t { PassBits = 0x07, WordFlag = 3, StartFlag = 4 };
    std::array<std::uint8_t, 256> byteClass{};

    // Everything else: other reserved words, longer operators, the comment markers.
    MultiMatcher general;
    std::vector<Pass> generalPass; // by MultiMatcher id

    // Scratch kept between calls, so a keystroke allocates nothing. Bitmaps
    // have a bit per chunk byte: word characters, and the bytes where an entry
    // of general can begin.
    std::vector<std::uint64_t> words, starts;
    std::vector<std::uint8_t> owner;
    std::vector<std::size_t> resume;
    std::string chunk; // the lines and the break after them

    // Bytes no entry holds (folded), nor a quote, CR or LF: behind one, every
    // pass but the strings and the line comments starts as at a chunk's start.
    std::array<bool, 256> neutral{};
    int lineCommentId = -1; // in general
    std::uint64_t builds = 0;

    // What the strings and line comments of the last Read covered, when it
    // records: a string from its quote (-1: one open before the text) to one
    // past its closing quote (npos: none), with the first CR LF after its
    // quote inside it (kNoBreak: none; -2: one before the text); a comment
    // from its marker (-1: before the text) to its CR (npos: none in the text).
    struct StringRun {
        std::ptrdiff_t from;
        std::size_t to;
        std::ptrdiff_t lineBreak;
    };
    struct CommentRun {
        std::ptrdiff_t from;
        std::size_t to;
    };
    bool record = false;
    std::vector<StringRun> strings;
    std::vector<CommentRun> comments;

    void Build(const Vocabulary& v);
    // All passes over text, which carries in what comes before it; last when
    // it ends the chunk (with the break after the lines). False when a string
    // open at the end of a text that does not end the chunk has a CR LF since
    // its quote: whether it is painted up to there depends on what follows.
    bool Read(std::string_view text, Carry in, bool last);
    void Classify(std::string_view chunk);
    void ReservedWords(std::string_view chunk);
    void Functions(std::string_view chunk);
    void General(std::string_view chunk, bool commentIn, bool last);
    bool Strings(std::string_view chunk, std::uint8_t in, bool last);
    // The carry at each place p (ascending, 0 < p <= text size) after the last recording Read.
    class CarryReader;
    // Adds to points the places of text from its offset `base` in the chunk on,
    // kCheckpointStep apart counting from `after`, behind neutral characters,
    // short of `end`; the last Read recorded text.
    void Checkpoints(std::string_view text, std::int32_t base, std::int32_t after, std::int32_t end,
                     std::vector<Checkpoint>& points) const;
    template <class Emit> void ForEachRun(std::size_t count, Emit&& emit) const;
    bool Found(const unsigned char* text, std::size_t at, const Name& name);
    // The lines as the chunk, with the break after them (and a CR before it past the text's end).
    void TakeLines(std::string lines, bool pastEnd);
    // The scratch of megabytes a whole script needed goes; that of a keystroke stays.
    void DropLargeScratch();
};

void ColourEngine::Matchers::Build(const Vocabulary& v) {
    ++builds;
    vocab = &v;
    generation = v.Generation();
    sizes = {v.KeywordList.size(), v.FunctionList.size(), v.OperatorList.size(), v.CommentList.size()};

    keywords = FoldedTrie();
    keywordLengths.fill(0);
    keywordLasts.fill(0);
    functions = FoldedTrie();
    functionNames.clear();
    memos.clear();
    byteClass.fill(None);
    general = MultiMatcher();
    generalPass.clear();
    lineCommentId = -1;
    // Folded bytes some entry holds.
    std::array<bool, 256> held{};
    const auto hold = [&](const std::string& entry) {
        for (const char ch : entry)
            held[FoldAscii(static_cast<unsigned char>(ch))] = true;
    };

    // Entries that fold alike in one pass find the same matches: keep one.
    std::set<std::pair<Pass, std::string>> seen;
    auto addGeneral = [&](const std::string& entry, Pass pass) {
        if (seen.emplace(pass, FoldAscii(entry)).second) {
            const int id = general.Add(entry);
            if (pass == LineComment) lineCommentId = id;
            generalPass.push_back(pass);
        }
        hold(entry);
    };

    for (const std::string& k : v.KeywordList) {
        if (k.empty()) continue;
        if (AllWordChars(k)) {
            keywords.Insert(k, false);
            const auto first = static_cast<unsigned char>(k[0]);
            const std::uint64_t length = std::uint64_t(1) << std::min<std::size_t>(k.size(), 63);
            const std::uint64_t last = std::uint64_t(1)
                                       << (FoldAscii(static_cast<unsigned char>(k.back())) & 63);
            for (const unsigned char c : {first, static_cast<unsigned char>(first ^ 0x20u)}) {
                if (FoldAscii(c) == FoldAscii(first)) { // first itself, and its other case if a letter
                    keywordLengths[c] |= length;
                    keywordLasts[c] |= last;
                }
            }
        } else {
            addGeneral(k, Reserved);
        }
    }
    for (const std::string& f : v.FunctionList) {
        if (f.empty()) continue;
        hold(f);
        const int id = functions.Insert(f, true);
        if (std::size_t(id) == functionNames.size()) {
            Name name;
            name.folded = FoldAscii(f);
            if (Border(name.folded)) {
                name.memo = int(memos.size());
                memos.emplace_back();
                for (const char ch : name.folded) {
                    const auto c = static_cast<unsigned char>(ch);
                    name.chars.set(c);
                    if (c >= 'a' && c <= 'z') name.chars.set(c - ('a' - 'A'));
                }
            }
            functionNames.push_back(std::move(name));
        }
    }
    for (const std::string& o : v.OperatorList) {
        if (o.size() == 1) {
            const auto c = static_cast<unsigned char>(o[0]);
            byteClass[c] = Operator;
            byteClass[FoldAscii(c)] = Operator;
            if (c >= 'a' && c <= 'z') byteClass[c - ('a' - 'A')] = Operator;
        } else if (!o.empty()) {
            addGeneral(o, Operator);
        }
    }
    const Pass commentPasses[] = {LineComment, BlockOpen, BlockClose};
    for (std::size_t k = 0; k < 3 && k < v.CommentList.size(); ++k)
        if (!v.CommentList[k].empty()) addGeneral(v.CommentList[k], commentPasses[k]);

    keywords.Compile();
    functions.Compile();
    general.Build();
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        std::uint8_t& flags = byteClass[c];
        flags |= std::uint8_t(IsWordChar(c) << WordFlag);
        flags |= std::uint8_t(general.Starts(c) << StartFlag);
        neutral[c] = !IsWordChar(c) && !held[FoldAscii(c)] && c != '"' && c != '\r' && c != '\n';
    }
}

// One sweep over the chunk, a table look-up per byte: the one-character
// operators painted, and the bitmaps the other passes walk instead of
// searching the text again.
void ColourEngine::Matchers::Classify(std::string_view chunk) {
    const auto* text = reinterpret_cast<const unsigned char*>(chunk.data());
    const std::size_t size = chunk.size();
    std::uint8_t* own = owner.data();
    const std::size_t blocks = (size + 63) / 64;
    words.resize(blocks);
    starts.resize(blocks);
    // A copy of our own, so that the stores into owner cannot be taken to change it.
    const std::array<std::uint8_t, 256> table = byteClass;
    constexpr std::uint64_t passBits = 0x0101010101010101ull * PassBits;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t first = 64 * b;
        const std::size_t count = std::min<std::size_t>(64, size - first);
        std::uint64_t word = 0, start = 0;
        for (std::size_t k = 0; k < count; k += 8) {
            std::uint64_t classes = 0;
            const unsigned char* at = text + first + k;
            if (count - k >= 8) {
                classes = std::uint64_t(table[at[0]]) | std::uint64_t(table[at[1]]) << 8 |
                          std::uint64_t(table[at[2]]) << 16 | std::uint64_t(table[at[3]]) << 24 |
                          std::uint64_t(table[at[4]]) << 32 | std::uint64_t(table[at[5]]) << 40 |
                          std::uint64_t(table[at[6]]) << 48 | std::uint64_t(table[at[7]]) << 56;
            } else {
                // Past the chunk's end: padding that classifies as nothing.
                for (std::size_t j = 0; j < count - k; ++j)
                    classes |= std::uint64_t(table[at[j]]) << (8 * j);
            }
            const std::uint64_t ops = classes & passBits;
            std::memcpy(own + first + k, &ops, sizeof ops); // owner has room behind the chunk
            word |= GatherBit(classes, WordFlag) << k;
            start |= GatherBit(classes, StartFlag) << k;
        }
        words[b] = word;
        starts[b] = start;
    }
}

void ColourEngine::Matchers::ReservedWords(std::string_view chunk) {
    if (keywords.Empty()) return;
    const auto* text = reinterpret_cast<const unsigned char*>(chunk.data());
    const std::size_t size = chunk.size();
    std::uint8_t* own = owner.data();
    const auto run = [&](std::size_t from, std::size_t to) {
        const std::size_t len = to - from;
        // Most runs are names that no reserved word begins and ends like and
        // has the length of; one branch for the three tests.
        const std::uint64_t fits = (keywordLengths[text[from]] >> std::min<std::size_t>(len, 63)) &
                                   (keywordLasts[text[from]] >> (FoldAscii(text[to - 1]) & 63));
        if ((fits & 1u) == 0) return;
        keywords.Walk(text, std::ptrdiff_t(from), 1, len, [&](int, std::size_t got) {
            if (got == len) Raise(own, from, to, Reserved);
        });
    };
    // The edges of the word runs: a start where a word character follows a
    // non-word one or the chunk's start, an end where the reverse happens. A run
    // reaching a block's last byte goes on into the next block.
    bool inRun = false;
    std::size_t from = 0;
    for (std::size_t b = 0; b < words.size(); ++b) {
        const std::uint64_t mask = words[b];
        std::uint64_t edges = mask ^ ((mask << 1) | (inRun ? 1u : 0u));
        while (edges != 0) {
            const std::size_t at = 64 * b + std::size_t(std::countr_zero(edges));
            edges &= edges - 1;
            if (inRun)
                run(from, at);
            else
                from = at;
            inRun = !inRun;
        }
    }
    if (inRun) run(from, size);
}

bool ColourEngine::Matchers::Found(const unsigned char* text, std::size_t at, const Name& name) {
    if (name.memo < 0) return true;
    // Occurrences are asked for left to right. Replay the search through the
    // run of the name's characters holding this one, from where the last
    // question in the same run left off, or else from the run's start.
    Memo& m = memos[std::size_t(name.memo)];
    const std::size_t len = name.folded.size();
    bool sameRun = m.valid && m.scanned <= at;
    for (std::size_t j = m.scanned; sameRun && j < at; ++j)
        sameRun = name.chars.test(text[j]);
    if (!sameRun) {
        std::size_t from = at;
        while (from > 0 && name.chars.test(text[from - 1]))
            --from;
        m = Memo{true, from, from};
    }
    for (std::size_t pos = m.scanned; pos < at; ++pos)
        if (pos >= m.next && FoldedAt(text, pos, name.folded)) m.next = pos + len;
    m.scanned = at + 1;
    if (at < m.next) return false;
    m.next = at + len;
    return true;
}

void ColourEngine::Matchers::Functions(std::string_view chunk) {
    if (functions.Empty()) return;
    for (Memo& m : memos)
        m.valid = false;
    const auto* text = reinterpret_cast<const unsigned char*>(chunk.data());
    std::uint8_t* own = owner.data();
    for (std::size_t paren = chunk.find('('); paren != std::string_view::npos;
         paren = chunk.find('(', paren + 1)) {
        functions.Walk(text, std::ptrdiff_t(paren) - 1, -1, paren, [&](int id, std::size_t len) {
            if (Found(text, paren - len, functionNames[std::size_t(id)]))
                Raise(own, paren - len, paren, Function);
        });
    }
}

void ColourEngine::Matchers::General(std::string_view chunk, bool commentIn, bool last) {
    if (general.Empty()) return;
    const auto* text = reinterpret_cast<const unsigned char*>(chunk.data());
    const std::size_t size = chunk.size();
    std::uint8_t* own = owner.data();
    constexpr std::size_t never = std::numeric_limits<std::size_t>::max();
    // Each entry's search resumes behind its last match: an occurrence starting
    // before that point is one the search steps over.
    resume.assign(general.PatternCount(), 0);
    // A comment that began before the text runs on to the first CR, and its
    // marker is looked for again from there.
    if (commentIn && lineCommentId >= 0) {
        const void* cr = std::memchr(text, '\r', size);
        const std::size_t crAt = cr ? std::size_t(static_cast<const unsigned char*>(cr) - text) : npos;
        Raise(own, 0, cr ? crAt : size, LineComment);
        resume[std::size_t(lineCommentId)] = cr ? crAt : never;
        if (record) comments.push_back({-1, crAt});
    }
    const auto onMatch = [&](int id, std::size_t end) {
        const std::size_t from = end - std::size_t(general.Length(id));
        std::size_t& next = resume[std::size_t(id)];
        if (from < next) return;
        const Pass pass = generalPass[std::size_t(id)];
        switch (pass) {
        case Reserved:
            next = end;
            if ((from == 0 || !IsWordChar(text[from - 1])) && (end >= size || !IsWordChar(text[end])))
                Raise(own, from, end, pass);
            break;
        case LineComment: {
            // Up to the line's CR, and the search goes on from that CR.
            const void* cr = std::memchr(text + from + 1, '\r', size - from - 1);
            if (cr == nullptr) {
                next = never;
                // Short of the chunk's end the CR is still to come.
                if (!last) Raise(own, from, size, pass);
                if (record) comments.push_back({std::ptrdiff_t(from), npos});
            } else {
                const auto crAt = std::size_t(static_cast<const unsigned char*>(cr) - text);
                Raise(own, from, crAt, pass);
                next = crAt;
                if (record) comments.push_back({std::ptrdiff_t(from), crAt});
            }
            break;
        }
        case BlockOpen:
        case BlockClose:
            // Two characters whatever the marker's length; owner has room for one past the chunk.
            next = from + 2;
            Raise(own, from, from + 2, pass);
            break;
        default:
            next = end;
            Raise(own, from, end, pass);
            break;
        }
    };
    // From the root the automaton only leaves at a start byte; where it comes
    // back, the next start byte is looked up in the bitmap.
    for (std::size_t i = NextBit(starts, 0, size); i < size; i = NextBit(starts, i, size))
        i = general.Run(chunk, i, onMatch);
}

namespace {
// Where the first CR LF starting in from..to-1 of text begins, or kNoBreak.
std::ptrdiff_t BreakIn(std::string_view text, std::size_t from, std::size_t to) {
    to = std::min(to, text.size());
    while (from < to) {
        const void* cr = std::memchr(text.data() + from, '\r', to - from);
        if (cr == nullptr) break;
        const auto at = std::size_t(static_cast<const char*>(cr) - text.data());
        if (at + 1 < text.size() && text[at + 1] == '\n') return std::ptrdiff_t(at);
        from = at + 1;
    }
    return kNoBreak;
}
} // namespace

bool ColourEngine::Matchers::Strings(std::string_view chunk, std::uint8_t in, bool last) {
    std::uint8_t* own = owner.data();
    const std::size_t size = chunk.size();
    // A quote left open runs through the CR of the first CR LF after it, and no
    // string after it is looked for; short of the chunk's end, with no such CR
    // LF in the text, it runs on past the text's end.
    const auto leftOpen = [&](std::ptrdiff_t open, std::ptrdiff_t lineBreak) {
        if (record) strings.push_back({open, npos, lineBreak});
        if (lineBreak == kNoBreak) {
            if (!last) Raise(own, std::size_t(std::max<std::ptrdiff_t>(open, 0)), size, String);
            return true;
        }
        if (!last) return false;
        if (lineBreak >= 0)
            Raise(own, std::size_t(std::max<std::ptrdiff_t>(open, 0)), std::size_t(lineBreak) + 1, String);
        return true;
    };
    std::size_t open = 0;
    if (in != Carry::NoString) {
        // The closing quote of a string opened before the text.
        const std::size_t close = chunk.find('"');
        const std::ptrdiff_t before = in == Carry::InStringPastBreak ? -2 : kNoBreak;
        if (close == npos) return leftOpen(-1, before == kNoBreak ? BreakIn(chunk, 0, size) : before);
        Raise(own, 0, close + 1, String);
        if (record)
            strings.push_back({-1, close + 1, before == kNoBreak ? BreakIn(chunk, 0, close) : before});
        open = chunk.find('"', close + 1);
    } else {
        open = chunk.find('"');
    }
    while (open != npos) {
        const std::size_t close = chunk.find('"', open + 1);
        if (close == npos) return leftOpen(std::ptrdiff_t(open), BreakIn(chunk, open + 1, size));
        Raise(own, open, close + 1, String);
        if (record) strings.push_back({std::ptrdiff_t(open), close + 1, BreakIn(chunk, open + 1, close)});
        open = chunk.find('"', close + 1);
    }
    return true;
}

bool ColourEngine::Matchers::Read(std::string_view text, Carry in, bool last) {
    const std::size_t size = text.size();
    strings.clear();
    comments.clear();
    // One slot past the text (a one-character block marker matched at its
    // last byte still paints two), and room for reading 64 at a time.
    owner.resize(size + 80);
    std::fill(owner.begin() + std::ptrdiff_t(size), owner.end(), None);
    Classify(text);
    ReservedWords(text);
    Functions(text);
    General(text, in.comment, last);
    return Strings(text, in.string, last);
}

class ColourEngine::Matchers::CarryReader {
public:
    explicit CarryReader(const Matchers& m) : m_(m) {}
    Carry At(std::size_t p) {
        const auto before = [p](std::ptrdiff_t from) { return from < std::ptrdiff_t(p); };
        while (s_ < m_.strings.size() && before(m_.strings[s_].from))
            ++s_;
        while (c_ < m_.comments.size() && before(m_.comments[c_].from))
            ++c_;
        Carry carry;
        if (s_ > 0 && p < m_.strings[s_ - 1].to) {
            const std::ptrdiff_t lineBreak = m_.strings[s_ - 1].lineBreak;
            carry.string = lineBreak != kNoBreak && lineBreak + 1 < std::ptrdiff_t(p)
                               ? Carry::InStringPastBreak
                               : Carry::InString;
        }
        carry.comment = c_ > 0 && p < m_.comments[c_ - 1].to;
        return carry;
    }

private:
    const Matchers& m_;
    std::size_t s_ = 0, c_ = 0;
};

void ColourEngine::Matchers::Checkpoints(std::string_view text, std::int32_t base, std::int32_t after,
                                         std::int32_t end, std::vector<Checkpoint>& points) const {
    CarryReader reader(*this);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::int32_t p = std::max(after + kCheckpointStep, base + 1);
    while (p < end) {
        if (!neutral[bytes[p - 1 - base]]) {
            ++p;
            continue;
        }
        points.push_back({p, reader.At(std::size_t(p - base))});
        p += kCheckpointStep;
    }
}

// Calls emit(from, to, pass) for each run of one pass over owner[0, count),
// painted ones only, left to right. They are handed out as they are found, so
// a long text costs no list of its runs.
template <class Emit> void ColourEngine::Matchers::ForEachRun(std::size_t count, Emit&& emit) const {
    const std::uint8_t* own = owner.data();
    std::size_t from = 0;
    std::uint8_t pass = own[0];
    // Where a pass changes, 64 positions at a time; owner has room behind
    // count, and the bits for positions from count on are dropped.
    for (std::size_t group = 1; group < count; group += 64) {
        std::uint64_t changes = 0;
        for (std::size_t k = 0; k < 8; ++k)
            changes |= ChangeMask(own + group + 8 * k) << (8 * k);
        if (count - group < 64) changes &= (std::uint64_t(1) << (count - group)) - 1;
        while (changes != 0) {
            const std::size_t at = group + std::size_t(std::countr_zero(changes));
            changes &= changes - 1;
            if (pass != None) emit(from, at, pass);
            from = at;
            pass = own[at];
        }
    }
    if (pass != None) emit(from, count, pass);
}

namespace {
// Scratch above this many bytes is handed back after the colouring that needed it.
constexpr std::size_t kKeptScratch = std::size_t(1) << 20;
} // namespace

ColourEngine::ColourEngine() = default;
ColourEngine::~ColourEngine() = default;

ColourEngine::Matchers& ColourEngine::MatchersFor(const Vocabulary& vocab) {
    if (!matchers_) matchers_ = std::make_unique<Matchers>();
    Matchers& m = *matchers_;
    const std::array<std::size_t, 4> sizes = {vocab.KeywordList.size(), vocab.FunctionList.size(),
                                              vocab.OperatorList.size(), vocab.CommentList.size()};
    if (m.vocab != &vocab || m.generation != vocab.Generation() || m.sizes != sizes) m.Build(vocab);
    return m;
}

void ColourEngine::Matchers::TakeLines(std::string lines, bool pastEnd) {
    const std::size_t breaks = pastEnd ? 3 : 2;
    if (lines.capacity() >= lines.size() + breaks) {
        chunk = std::move(lines);
    } else {
        // Copied into room for the breaks: growing the lines in place would hold
        // them and a buffer twice their size at once, megabytes for a whole script.
        chunk.clear();
        chunk.reserve(lines.size() + breaks);
        chunk.append(lines);
        std::string().swap(lines);
    }
    if (pastEnd) chunk += '\r';
    chunk += "\r\n";
}

void ColourEngine::Matchers::DropLargeScratch() {
    if (chunk.capacity() <= kKeptScratch) return;
    std::string().swap(chunk);
    std::vector<std::uint8_t>().swap(owner);
    std::vector<std::uint64_t>().swap(words);
    std::vector<std::uint64_t>().swap(starts);
    std::vector<StringRun>().swap(strings);
    std::vector<CommentRun>().swap(comments);
}

namespace {
std::array<Colour, 8> ColoursOf(const Vocabulary& vocab) {
    return {vocab.RGB_NORMAL, vocab.RGB_RESERVED, vocab.RGB_FUNCTIONS, vocab.RGB_OPERATORS,
            vocab.RGB_STRING, vocab.RGB_COMMENT,  vocab.RGB_COMMENT,   vocab.RGB_COMMENT};
}

// Paints owner[0, count) as the passes left it at box position base; the
// characters no pass painted keep whatever colour they have, and touching runs
// that come out in one colour are painted as one. Returns the runs painted.
template <class ForEachRun>
std::size_t PaintRuns(RichTextBox& box, std::int32_t base, const std::array<Colour, 8>& colourOf,
                      ForEachRun&& forEachRun) {
    std::size_t paints = 0;
    std::size_t runFrom = 0, runTo = 0;
    Colour runColour = 0;
    const auto paint = [&] {
        if (runTo == runFrom) return;
        box.PaintRange(base + std::int32_t(runFrom), std::int32_t(runTo - runFrom), runColour);
        ++paints;
    };
    forEachRun([&](std::size_t from, std::size_t to, std::uint8_t pass) {
        const Colour colour = colourOf[pass];
        if (from == runTo && colour == runColour && runTo > runFrom) {
            runTo = to;
            return;
        }
        paint();
        runFrom = from;
        runTo = to;
        runColour = colour;
    });
    paint();
    return paints;
}
} // namespace

// What the box holds after the last ColourLines that remembered: the colours
// of reading span whole, and the carries at places of it.
struct ColourEngine::Memory {
    const RichTextBox* box = nullptr;
    std::uint64_t revision = 0;
    std::uint64_t builds = 0;
    std::array<Colour, 8> colours{};
    ColourSpan span;
    std::vector<Checkpoint> points; // ascending, the first at 0
};

void ColourEngine::Forget() {
    memory_.reset();
}

void ColourEngine::ColorText(RichTextBox& box, const ColourSpan& span, std::string lines,
                             const Vocabulary& vocab) {
    Forget();
    Matchers& m = MatchersFor(vocab);
    // The passes read the lines with the break that follows them, so a string
    // left open or a line comment ends at a CR on every line alike.
    m.TakeLines(std::move(lines), span.pastEnd);
    const std::string& chunk = m.chunk;
    const std::size_t size = chunk.size();
    m.record = false;
    m.Read(chunk, Carry{}, true);
    lastPaints_ =
        PaintRuns(box, span.start, ColoursOf(vocab), [&](auto&& emit) { m.ForEachRun(size + 1, emit); });
    lastRead_ = size;
    // Scratch is kept for the next keystroke, but not the megabytes of a whole script.
    m.DropLargeScratch();
}

void ColourEngine::ColourLines(RichTextBox& box, const ColourSpan& span, const Vocabulary& vocab) {
    Matchers& m = MatchersFor(vocab);
    if (memory_ && RecolourEdit(box, span, vocab, m)) return;
    Forget();
    box.PaintRange(span.start, span.Length(), vocab.RGB_NORMAL);
    const bool remember = span.Length() >= kRememberedLength && box.ColourRevision().has_value() &&
                          box.LineIndexOf(span.end) - box.LineIndexOf(span.start) < kRememberedLines;
    if (!remember && span.Length() > kPieceLength) return ColourInPieces(box, span, vocab, m);
    if (!remember) return ColorText(box, span, box.TextRange(span.start, span.Length()), vocab);

    m.TakeLines(box.TextRange(span.start, span.Length()), span.pastEnd);
    const std::string& chunk = m.chunk;
    const std::size_t size = chunk.size();
    m.record = true;
    m.Read(chunk, Carry{}, true);
    lastPaints_ =
        PaintRuns(box, span.start, ColoursOf(vocab), [&](auto&& emit) { m.ForEachRun(size + 1, emit); });
    lastRead_ = size;
    auto memory = std::make_unique<Memory>();
    memory->points.push_back({0, Carry{}});
    m.Checkpoints(chunk, 0, 0, span.Length(), memory->points);
    memory->box = &box;
    memory->revision = box.ColourRevision().value_or(0);
    memory->builds = m.builds;
    memory->colours = ColoursOf(vocab);
    memory->span = span;
    memory_ = std::move(memory);
    m.DropLargeScratch();
}

void ColourEngine::ColourInPieces(RichTextBox& box, const ColourSpan& span, const Vocabulary& vocab,
                                  Matchers& m) {
    const std::array<Colour, 8> colourOf = ColoursOf(vocab);
    const std::int32_t length = span.Length();
    std::size_t paints = 0, read = 0;
    std::int32_t from = 0;
    std::int32_t want = kPieceLength;
    Carry carry;
    std::string& text = m.chunk;
    for (;;) {
        const bool last = length - from <= want;
        std::int32_t to = last ? length : from + want;
        text = box.TextRange(span.start + from, to - from);
        if (last) {
            if (span.pastEnd) text += '\r';
            text += "\r\n";
        } else {
            // Cut behind a character no entry holds: nothing read on one side
            // depends on the other but the carry.
            std::size_t cut = text.size();
            while (cut > 0 && !m.neutral[static_cast<unsigned char>(text[cut - 1])])
                --cut;
            if (cut == 0) {
                want *= 2;
                continue;
            }
            text.resize(cut);
            to = from + std::int32_t(cut);
        }
        m.record = true;
        // A string left open past a line break: what follows tells how far it is painted.
        if (!m.Read(text, carry, last)) {
            want *= 2;
            continue;
        }
        read += text.size();
        const std::size_t count = last ? text.size() + 1 : std::size_t(to - from);
        paints +=
            PaintRuns(box, span.start + from, colourOf, [&](auto&& emit) { m.ForEachRun(count, emit); });
        if (last) break;
        carry = Matchers::CarryReader(m).At(std::size_t(to - from));
        from = to;
        want = kPieceLength;
    }
    lastPaints_ = paints;
    lastRead_ = read;
    m.DropLargeScratch();
}

bool ColourEngine::RecolourEdit(RichTextBox& box, const ColourSpan& span, const Vocabulary& vocab,
                                Matchers& m) {
    Memory& mem = *memory_;
    const std::array<Colour, 8> colourOf = ColoursOf(vocab);
    const std::optional<std::uint64_t> revision = box.ColourRevision();
    if (&box != mem.box || revision != mem.revision || mem.builds != m.builds || mem.colours != colourOf)
        return false;
    // The same lines, changed inside by the edit alone.
    const TextEdit edit = box.LastEdit();
    const std::int32_t oldLength = mem.span.Length();
    const std::int32_t delta = edit.added - edit.removed;
    const std::int32_t editAt = edit.start - mem.span.start;
    if (!edit.known || span.start != mem.span.start || span.pastEnd != mem.span.pastEnd ||
        span.Length() != oldLength + delta || editAt < 0 || edit.removed < 0 ||
        editAt + edit.removed > oldLength)
        return false;
    const std::int32_t length = span.Length();
    std::vector<Checkpoint>& points = mem.points;
    const auto byPlace = [](const Checkpoint& point, std::int32_t at) { return point.at < at; };
    // From the last place at or before the edit: the text before it is as it was.
    const std::size_t restart =
        std::size_t(std::lower_bound(points.begin(), points.end(), editAt + 1, byPlace) - points.begin()) - 1;
    // The old places whose character before lies behind what the edit removed can end the reading.
    std::size_t next = std::size_t(
        std::lower_bound(points.begin(), points.end(), editAt + edit.removed + 1, byPlace) - points.begin());

    std::vector<Checkpoint> fresh;
    std::int32_t from = points[restart].at;
    Carry carry = points[restart].carry;
    std::int32_t want = std::max(kCheckpointStep, editAt + edit.added + 1 - from);
    std::size_t paints = 0, read = 0;
    for (;;) {
        while (next < points.size() && points[next].at + delta < from + want)
            ++next;
        const bool last = next == points.size();
        const std::int32_t to = last ? length : points[next].at + delta;
        std::string& text = m.chunk;
        text = box.TextRange(span.start + from, to - from);
        if (last) {
            if (span.pastEnd) text += '\r';
            text += "\r\n";
        }
        m.record = true;
        if (!m.Read(text, carry, last)) return false;
        read += text.size();
        box.PaintRange(span.start + from, to - from, vocab.RGB_NORMAL);
        const std::size_t count = last ? text.size() + 1 : std::size_t(to - from);
        paints +=
            PaintRuns(box, span.start + from, colourOf, [&](auto&& emit) { m.ForEachRun(count, emit); });
        m.Checkpoints(text, from, fresh.empty() ? from : fresh.back().at, to, fresh);
        if (last) {
            points.resize(restart + 1);
            points.insert(points.end(), fresh.begin(), fresh.end());
            break;
        }
        const Carry reached = Matchers::CarryReader(m).At(std::size_t(to - from));
        if (reached == points[next].carry) {
            // From here on the reading is the last one's, moved by the edit.
            std::vector<Checkpoint> joined(points.begin(), points.begin() + std::ptrdiff_t(restart) + 1);
            joined.insert(joined.end(), fresh.begin(), fresh.end());
            for (std::size_t k = next; k < points.size(); ++k)
                joined.push_back({points[k].at + delta, points[k].carry});
            points.swap(joined);
            break;
        }
        fresh.push_back({to, reached});
        from = to;
        carry = reached;
        want = std::min(want, length) * 2;
    }
    mem.span = span;
    mem.revision = box.ColourRevision().value_or(0);
    lastPaints_ = paints;
    lastRead_ = read;
    return true;
}

} // namespace qm
