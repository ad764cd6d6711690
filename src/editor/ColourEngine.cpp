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

    void Build(const Vocabulary& v);
    void Classify(std::string_view chunk);
    void ReservedWords(std::string_view chunk);
    void Functions(std::string_view chunk);
    void General(std::string_view chunk);
    void Strings(std::string_view chunk);
    template <class Emit> void ForEachRun(std::size_t count, Emit&& emit) const;
    bool Found(const unsigned char* text, std::size_t at, const Name& name);
};

void ColourEngine::Matchers::Build(const Vocabulary& v) {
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

    // Entries that fold alike in one pass find the same matches: keep one.
    std::set<std::pair<Pass, std::string>> seen;
    auto addGeneral = [&](const std::string& entry, Pass pass) {
        if (seen.emplace(pass, FoldAscii(entry)).second) {
            general.Add(entry);
            generalPass.push_back(pass);
        }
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

void ColourEngine::Matchers::General(std::string_view chunk) {
    if (general.Empty()) return;
    const auto* text = reinterpret_cast<const unsigned char*>(chunk.data());
    const std::size_t size = chunk.size();
    std::uint8_t* own = owner.data();
    constexpr std::size_t never = std::numeric_limits<std::size_t>::max();
    // Each entry's search resumes behind its last match: an occurrence starting
    // before that point is one the search steps over.
    resume.assign(general.PatternCount(), 0);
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
            } else {
                const auto crAt = std::size_t(static_cast<const unsigned char*>(cr) - text);
                Raise(own, from, crAt, pass);
                next = crAt;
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

void ColourEngine::Matchers::Strings(std::string_view chunk) {
    std::uint8_t* own = owner.data();
    std::size_t open = chunk.find('"');
    while (open != std::string_view::npos) {
        const std::size_t close = chunk.find('"', open + 1);
        if (close == std::string_view::npos) {
            // Left open: through the CR of its line, and no string after it is looked for.
            const std::size_t crlf = chunk.find("\r\n", open + 1);
            if (crlf != std::string_view::npos) Raise(own, open, crlf + 1, String);
            return;
        }
        Raise(own, open, close + 1, String);
        open = chunk.find('"', close + 1);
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

void ColourEngine::ColorText(RichTextBox& box, const ColourSpan& span, std::string lines,
                             const Vocabulary& vocab) {
    Matchers& m = MatchersFor(vocab);
    // The passes read the lines with the break that follows them, so a string
    // left open or a line comment ends at a CR on every line alike.
    std::string& chunk = m.chunk;
    chunk = std::move(lines);
    if (span.pastEnd) chunk += '\r';
    chunk += "\r\n";
    const std::size_t size = chunk.size();
    // One slot past the chunk (a one-character block marker matched at the
    // chunk's last byte still paints two), and room for reading 64 at a time.
    m.owner.resize(size + 80);
    std::fill(m.owner.begin() + std::ptrdiff_t(size), m.owner.end(), None);
    m.Classify(chunk);
    m.ReservedWords(chunk);
    m.Functions(chunk);
    m.General(chunk);
    m.Strings(chunk);

    const std::array<Colour, 8> colourOf = {vocab.RGB_NORMAL,    vocab.RGB_RESERVED, vocab.RGB_FUNCTIONS,
                                            vocab.RGB_OPERATORS, vocab.RGB_STRING,   vocab.RGB_COMMENT,
                                            vocab.RGB_COMMENT,   vocab.RGB_COMMENT};
    // Characters no pass painted keep whatever colour they have; touching runs
    // that come out in one colour are painted as one.
    std::size_t paints = 0;
    std::size_t runFrom = 0, runTo = 0;
    Colour runColour = 0;
    const auto paint = [&] {
        if (runTo == runFrom) return;
        box.PaintRange(span.start + std::int32_t(runFrom), std::int32_t(runTo - runFrom), runColour);
        ++paints;
    };
    m.ForEachRun(size + 1, [&](std::size_t from, std::size_t to, std::uint8_t pass) {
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
    lastPaints_ = paints;
    // Scratch is kept for the next keystroke, but not the megabytes of a whole script.
    if (chunk.capacity() > kKeptScratch) {
        std::string().swap(chunk);
        std::vector<std::uint8_t>().swap(m.owner);
    }
}

} // namespace qm
