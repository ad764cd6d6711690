/*
 * Turns lexer tokens into painted ranges of the box and keeps, as one small id per line, the lexer
 * state that line starts in. ColourAll, ColourShownFirst, OnEdit and Continue prepare starts_,
 * resume_ and mustReach_; Run then reads and paints, and leaves those fields ready for the next
 * call. OnEdit builds on the ids of earlier runs, so it has to follow each change of the text.
 * Lines are cut at CR LF here, so the box's line numbers must count the same breaks.
 */
#include "editor/CompilerColouring.h"

#include "editor/ColouringScope.h"

#include <algorithm>

namespace qm {

namespace {

Colour ColourOf(TokenClass cls, const Vocabulary& v) {
    switch (cls) {
    case TokenClass::Comment:
        return v.RGB_COMMENT;
    case TokenClass::String:
        return v.RGB_STRING;
    case TokenClass::Reserved:
        return v.RGB_RESERVED;
    case TokenClass::Function:
        return v.RGB_FUNCTIONS;
    case TokenClass::Operator:
        return v.RGB_OPERATORS;
    case TokenClass::Normal:
        break;
    }
    return v.RGB_NORMAL;
}

// Bytes the box is read in at a time: lines are cut out of these.
constexpr std::int32_t ReadBlock = 256 * 1024;

} // namespace

// Equal states get equal ids, so Run compares two states by comparing two integers. The key's last
// character holds the operand flag and the rest the frames, so different states cannot share a
// key.
std::uint32_t CompilerColouring::Intern(const LexState& state) {
    thread_local std::string key;
    key.assign(state.frames);
    key += state.operand ? '/' : ' ';
    auto [it, added] = ids_.try_emplace(key, std::uint32_t(states_.size()));
    if (added) states_.push_back(state);
    return it->second;
}

const LexWords& CompilerColouring::WordsFor(const Vocabulary& vocab) {
    // The address alone would miss a vocabulary edited in place; the generation catches that.
    if (!words_ || wordsOf_ != &vocab || wordsGeneration_ != vocab.Generation()) {
        words_ = std::make_unique<LexWords>(vocab);
        wordsOf_ = &vocab;
        wordsGeneration_ = vocab.Generation();
    }
    return *words_;
}

// With starts_ empty the next OnEdit colours everything. The interned states stay, since their ids
// do not depend on the text.
void CompilerColouring::Reset() {
    starts_.clear();
    resume_ = -1;
    mustReach_ = -1;
}

void CompilerColouring::ColourAll(RichTextBox& box, const Vocabulary& vocab) {
    const std::int32_t count = box.LineCount();
    starts_.assign(std::size_t(count), Unknown);
    starts_[0] = Intern(LexState{});
    resume_ = -1;
    // No line can lie past the last one, so Run cannot stop on matching states and reads to the
    // end.
    mustReach_ = count - 1;
    Run(box, vocab, 0, count - 1, count);
}

void CompilerColouring::ColourShownFirst(RichTextBox& box, const Vocabulary& vocab, std::int32_t first,
                                         std::int32_t last) {
    const std::int32_t count = box.LineCount();
    starts_.assign(std::size_t(count), Unknown);
    starts_[0] = Intern(LexState{});
    resume_ = -1;
    mustReach_ = count - 1;
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    // Near the top the true states are cheap to get, so no guess is needed; Run goes on to last
    // even beyond its budget.
    if (first <= firstSlice_) {
        Run(box, vocab, 0, last, firstSlice_);
        return;
    }
    const std::int32_t from = first - GuessLines;
    const LexState plain;
    Run(box, vocab, from, last, last - from + 1, &plain);
    resume_ = 0; // the reading from the top, tick by tick
}

void CompilerColouring::OnEdit(RichTextBox& box, const Vocabulary& vocab) {
    const TextEdit edit = box.LastEdit();
    const std::int32_t count = box.LineCount();
    const std::int32_t oldCount = std::int32_t(starts_.size());
    if (!edit.known || starts_.empty()) return ColourAll(box, vocab);

    const std::int32_t first = box.LineIndexOf(edit.start);
    const std::int32_t lastNew = box.LineIndexOf(edit.start + edit.added);
    const std::int32_t delta = count - oldCount;
    const std::int32_t lastOld = lastNew - delta;
    if (first >= oldCount || lastOld < first || lastOld >= oldCount) return ColourAll(box, vocab);

    // The edited lines' states are unknown now; the lines below keep theirs.
    starts_.erase(starts_.begin() + first + 1, starts_.begin() + lastOld + 1);
    starts_.insert(starts_.begin() + first + 1, std::size_t(lastNew - first), Unknown);
    // Maps an old line number to the new text; a line inside the replaced stretch becomes the
    // edit's last line.
    auto shifted = [&](std::int32_t line) {
        if (line <= first) return line;
        return line > lastOld ? line + delta : lastNew;
    };
    // An unfinished run must still read its first line: the new run takes it over.
    std::int32_t from = first;
    std::int32_t reach = std::max(mustReach_ >= 0 ? shifted(mustReach_) : -1, lastNew);
    if (resume_ >= 0) {
        const std::int32_t pending = shifted(resume_);
        from = std::min(from, pending);
        // The pending line already has its new start state but not its new colours, so matching
        // states above it must not end the run.
        reach = std::max(reach, pending);
        resume_ = -1;
    }
    mustReach_ = reach;
    Run(box, vocab, from, lastNew, firstSlice_);
}

void CompilerColouring::Continue(RichTextBox& box, const Vocabulary& vocab, std::int32_t lines) {
    if (resume_ < 0) return;
    // A line count that no longer fits means the text changed without OnEdit, so the stored states
    // cannot be matched to lines.
    if (resume_ >= std::int32_t(starts_.size()) || std::int32_t(starts_.size()) != box.LineCount()) {
        ColourAll(box, vocab);
        return;
    }
    Run(box, vocab, resume_, resume_, lines);
}

void CompilerColouring::Run(RichTextBox& box, const Vocabulary& vocab, std::int32_t first,
                            std::int32_t atLeast, std::int32_t budget, const LexState* guess) {
    const LexWords& words = WordsFor(vocab);
    const std::int32_t count = std::int32_t(starts_.size());
    const std::int32_t textLength = box.TextLength();
    // Without a guess, the start state of first must be known: Unknown is no index into states_.
    LexState state = guess ? *guess : states_[starts_[std::size_t(first)]];

    ColouringScope scope(box);
    // A paint that fails leaves lines of unknown colour: the next colouring reads everything again.
    struct Abandoned {
        CompilerColouring& colouring;
        bool finished = false;
        ~Abandoned() {
            if (!finished) colouring.Reset();
        }
    } abandoned{*this};
    scope.PausePainting();

    struct Run {
        std::int32_t start, length;
        TokenClass cls;
    };
    std::vector<Run> runs;
    std::string block;
    std::int32_t blockStart = box.PositionOfLine(first);
    std::int32_t paintFrom = blockStart;
    std::size_t inBlock = 0;

    // Paints the whole stretch normal first, which clears old colours, then the tokens over it.
    // Touching runs of one colour are joined, even across classes: 10..11 and 12..14 become one
    // PaintRange(10, 5).
    auto flush = [&](std::int32_t upTo) {
        if (upTo > paintFrom) box.PaintRange(paintFrom, upTo - paintFrom, vocab.RGB_NORMAL);
        for (std::size_t k = 0; k < runs.size();) {
            std::size_t m = k + 1;
            std::int32_t end = runs[k].start + runs[k].length;
            const Colour colour = ColourOf(runs[k].cls, vocab);
            while (m < runs.size() && runs[m].start == end && ColourOf(runs[m].cls, vocab) == colour) {
                end = runs[m].start + runs[m].length;
                ++m;
            }
            box.PaintRange(runs[k].start, end - runs[k].start, colour);
            k = m;
        }
        runs.clear();
        paintFrom = upTo;
    };

    std::int32_t line = first;
    std::int32_t done = 0;
    bool stoppedEarly = false;
    while (line < count) {
        // The line's text with its CR LF, read out of blocks of the box's text.
        std::size_t lineEnd = std::string::npos;
        for (;;) {
            const std::size_t crlf = block.find("\r\n", inBlock);
            if (crlf != std::string::npos) {
                lineEnd = crlf + 2;
                break;
            }
            const std::int32_t have = blockStart + std::int32_t(block.size());
            if (have >= textLength) {
                lineEnd = block.size();
                break;
            }
            // The unread tail is kept and searched again with the next block, so a CR LF split
            // between two blocks is still found.
            block.erase(0, inBlock);
            blockStart += std::int32_t(inBlock);
            inBlock = 0;
            block += box.TextRange(have, std::min(ReadBlock, textLength - have));
        }
        const std::string_view text(block.data() + inBlock, lineEnd - inBlock);
        const std::int32_t lineStart = blockStart + std::int32_t(inBlock);
        const TokenSink sink = [&](std::size_t offset, std::size_t length, TokenClass cls) {
            runs.push_back({lineStart + std::int32_t(offset), std::int32_t(length), cls});
        };
        (line == 0 ? LexFirstLine : LexLine)(text, state, words, sink);
        inBlock = lineEnd;
        ++done;
        if (line + 1 >= count) {
            ++line;
            break;
        }
        // A guessed state is never stored, so the later reading from the top cannot mistake it for
        // a real one and stop there.
        if (guess) {
            ++line;
            if (done >= budget) break;
            if (runs.size() > 4096) flush(blockStart + std::int32_t(inBlock));
            continue;
        }
        const std::uint32_t id = Intern(state);
        // Must be tested before the new id overwrites the old one. Unknown entries match no id, so
        // reading goes on through them.
        if (line + 1 > mustReach_ && starts_[std::size_t(line + 1)] == id) {
            ++line;
            break; // the states meet: the lines below read as before
        }
        starts_[std::size_t(line + 1)] = id;
        ++line;
        if (line > atLeast && done >= budget) {
            stoppedEarly = true;
            break;
        }
        if (runs.size() > 4096) flush(blockStart + std::int32_t(inBlock));
    }
    flush(blockStart + std::int32_t(inBlock));
    if (guess) {
        abandoned.finished = true;
        return;
    }
    if (stoppedEarly) {
        resume_ = line;
        // Once the required lines are all read, the next slice may stop at the first matching
        // state. If mustReach_ equals line, that line is still unread and the limit stays.
        if (mustReach_ < line) mustReach_ = -1;
    } else { // the states met, or the text ended: everything reads as it should
        resume_ = -1;
        mustReach_ = -1;
    }

    abandoned.finished = true;
}

} // namespace qm
