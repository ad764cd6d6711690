// Colours a box's script as POL's compiler reads it, again only as far as a change reaches.
#pragma once

#include "editor/CompilerLexer.h"
#include "editor/RichTextBox.h"
#include "editor/Vocabulary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

// Keeps the lexer's state at the start of every line. After an edit it reads
// on from the edit's first line, and stops at the first line past the edit
// whose start state is what it was before: from there the old colours hold.
// A run that reaches far (a block comment opened at the top of a long script)
// is done in slices: `OnEdit` colours the edited lines and a stretch below
// them at once, `Continue` goes on from where the last slice stopped.
class CompilerColouring {
public:
    // Lines coloured past the edited ones before the rest is left to Continue.
    static constexpr std::int32_t FirstSliceLines = 4000;

    explicit CompilerColouring(std::int32_t firstSliceLines = FirstSliceLines)
        : firstSlice_(firstSliceLines) {}

    // Lines above the shown ones read from a plain start when they are coloured
    // before the reading from the top reaches them.
    static constexpr std::int32_t GuessLines = 200;

    // Colours the whole text afresh, at once.
    void ColourAll(RichTextBox& box, const Vocabulary& vocab);
    // Colours the whole text afresh, the lines first..last (those shown) at
    // once and the rest in slices (Continue). Shown lines near the top are read
    // from there; ones further down from a plain start GuessLines above them,
    // as almost always right, and the reading from the top corrects them where
    // a string or comment opened further above reaches in.
    void ColourShownFirst(RichTextBox& box, const Vocabulary& vocab, std::int32_t first, std::int32_t last);
    // After a change of the box's text (box.LastEdit()); an edit the box cannot
    // place, or one that does not fit the lines known, colours everything.
    void OnEdit(RichTextBox& box, const Vocabulary& vocab);
    // True while part of a long run is still to colour.
    bool Pending() const { return resume_ >= 0; }
    // Colours about `lines` more lines of a pending run.
    void Continue(RichTextBox& box, const Vocabulary& vocab, std::int32_t lines);
    // Forgets every line state, as when the other colouring takes over.
    void Reset();

private:
    static constexpr std::uint32_t Unknown = 0xFFFFFFFFu;

    std::uint32_t Intern(const LexState& state);
    const LexWords& WordsFor(const Vocabulary& vocab);
    // Reads and colours from line `first` until the states meet again beyond
    // mustReach_, or the text ends, or `budget` lines past `atLeast` are done.
    // With a `guess`, reads `budget` lines from that state instead and keeps
    // no line state.
    void Run(RichTextBox& box, const Vocabulary& vocab, std::int32_t first, std::int32_t atLeast,
             std::int32_t budget, const LexState* guess = nullptr);

    std::vector<std::uint32_t> starts_; // the state id at the start of each line
    std::vector<LexState> states_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::int32_t resume_ = -1;    // first line of a pending run
    std::int32_t mustReach_ = -1; // last line an unfinished run must read before it may stop
    std::unique_ptr<LexWords> words_;
    const Vocabulary* wordsOf_ = nullptr;
    std::uint64_t wordsGeneration_ = 0;
    std::int32_t firstSlice_;
};

} // namespace qm
