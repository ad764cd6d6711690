// Where each line of a large text starts, kept in step with edits at little cost.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qm {

// The starts of the lines of a text whose line break is the pair CR LF (a lone
// CR or LF is an ordinary character), 4 bytes a line. An edit moves the
// starts of every line after it; rather than adding to each, the index keeps
// one pending shift (the step) for all lines after a given one and moves that
// line towards the next edit, so typing costs the lines between two edits,
// not the lines after them (as Scintilla's Partitioning does).
class LineIndex {
public:
    void Assign(std::string_view text);
    // After an edit of the text: `removed` bytes at pos were replaced by
    // `added`. before and after are the bytes either side of the edit in the
    // text as it is now (0 where there is none): a CR before it or an LF after
    // it may make or break a pair with what it added or took away.
    void Edited(std::int32_t pos, std::int32_t removed, std::string_view added, char before, char after);

    // Lines: the line breaks plus one.
    std::int32_t Lines() const { return std::int32_t(starts_.size()); }
    // Start of 0-based line (0 <= line < Lines()).
    std::int32_t Start(std::int32_t line) const {
        return starts_[std::size_t(line)] + (line > stepLine_ ? stepLength_ : 0);
    }
    // The line holding pos; a position between the CR and the LF of a break
    // belongs to the line the break ends.
    std::int32_t LineOf(std::int32_t pos) const;

    // The memory the line starts hold.
    std::size_t HeldBytes() const { return starts_.capacity() * sizeof(std::int32_t); }

private:
    // Makes the step stand after line `line`: the lines in between take or give back its shift.
    void MoveStep(std::int32_t line);

    std::vector<std::int32_t> starts_{0};
    // Lines after stepLine_ start stepLength_ later than starts_ holds.
    std::int32_t stepLine_ = 0;
    std::int32_t stepLength_ = 0;
};

} // namespace qm
