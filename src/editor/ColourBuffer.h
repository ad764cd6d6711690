// One colour per character of a large text, cheap to edit at the caret and to fill by ranges.
#pragma once

#include "base/Colour.h"

#include <cstdint>
#include <vector>

namespace qm {

// A gap buffer of one-byte indices into a palette of up to 256 colours. A
// script uses a handful of colours, so a 10 MB text costs 10 MB here, and
// typing moves only the bytes between the last edit and this one. When a 257th
// colour is wanted, unused palette entries are reclaimed first; should all 256
// really be in use, the nearest colour already there stands in for the new one.
class ColourBuffer {
public:
    std::int32_t Size() const { return std::int32_t(buf_.size() - (gapEnd_ - gapStart_)); }
    Colour At(std::int32_t pos) const { return palette_[buf_[Physical(pos)]]; }

    // Replaces everything: size characters of one colour, or one colour each.
    void Assign(std::int32_t size, Colour colour);
    void Assign(const std::vector<Colour>& colours);

    // Positions and counts must lie inside the buffer (Insert: pos <= Size()).
    void Insert(std::int32_t pos, std::int32_t count, Colour colour);
    void Erase(std::int32_t pos, std::int32_t count);
    // True when some character changed colour.
    bool Fill(std::int32_t pos, std::int32_t count, Colour colour);

    std::vector<Colour> Range(std::int32_t pos, std::int32_t count) const;

    // Calls f(start, length, colour) for each run of one colour in pos..pos+count-1.
    template <class F> void ForEachRun(std::int32_t pos, std::int32_t count, F&& f) const {
        std::int32_t runStart = pos;
        for (std::int32_t i = pos; i < pos + count; ++i) {
            if (i > runStart && buf_[Physical(i)] != buf_[Physical(runStart)]) {
                f(runStart, i - runStart, At(runStart));
                runStart = i;
            }
        }
        if (count > 0) f(runStart, pos + count - runStart, At(runStart));
    }

    // The memory the buffer holds, gap included.
    std::size_t HeldBytes() const { return buf_.capacity() + palette_.capacity() * sizeof(Colour); }

    // Number of palette entries in use or reserved; for the tests.
    std::size_t PaletteSize() const { return palette_.size(); }

private:
    std::size_t Physical(std::int32_t pos) const {
        return std::size_t(pos) < gapStart_ ? std::size_t(pos) : std::size_t(pos) + (gapEnd_ - gapStart_);
    }
    void MoveGap(std::size_t pos);
    void Reserve(std::size_t count);
    std::uint8_t IndexOf(Colour colour);
    void Compact();

    std::vector<std::uint8_t> buf_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
    std::vector<Colour> palette_{0};
    std::uint8_t lastIndex_ = 0; // the colour asked for last, so a run of fills skips the palette search
};

} // namespace qm
