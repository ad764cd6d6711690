// How wide each line of a script is laid out, and the widest, kept in step with edits.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qm {

class ScriptText;

// A line laid out as a view lays it out: each byte its advance in pixels, a
// tab up to the next stop every `tab` pixels; no shaping, so a position's x
// is the sum of the advances before it on its line.
struct LineLayout {
    std::array<double, 256> advance{};
    double tab = 32;
    // Every byte but the tab as wide as this, or 0 when they differ: a line
    // with no tab is then its length times it, with nothing summed.
    double fixed = 0;
    // The advances in 64ths of a pixel, when every one is a whole number of
    // them (as a font's are): sums of integers, exact and quick; else empty.
    std::array<std::int32_t, 256> advance64{};
    bool whole64 = false;

    double Advance(unsigned char byte, double x) const {
        if (byte == '\t') return (std::floor(x / tab + 1e-9) + 1) * tab - x;
        return advance[byte];
    }
    // Fills `fixed` and `advance64` from the advances.
    void FindPitch();
};

// One float a line, for the horizontal scroll bar. An edit measures only the
// lines it made, and a key typed into a line adds its own advance to the
// line's width (or the move of the next tab stop) instead of summing the line
// again: a key on a line of megabytes costs what the key does, with the
// caret's x known. The line typed on last keeps its width
// exactly as well, so that a float's rounding does not build up over many
// keys on a line millions of pixels wide.
class LineWidths {
public:
    // Measures every line of the text.
    void Measure(const ScriptText& text, const LineLayout& layout);
    // After an edit of the text that put `added` bytes at start, in place of
    // any number: measures the lines that hold them now.
    void Edited(const ScriptText& text, const LineLayout& layout, std::int32_t start, std::int32_t added);
    // After an edit inside one line that took away and put in no tab and no
    // line break: `added` bytes at start, whose x on the line is x, in place
    // of bytes `removedWidth` wide. The line's width changes by the widths
    // added and taken, or where a tab follows, by as far as it moves its stop.
    void Typed(const ScriptText& text, const LineLayout& layout, std::int32_t line, std::int32_t start,
               double x, double removedWidth, std::int32_t added);
    std::int32_t Lines() const { return std::int32_t(widths_.size()); }
    double Of(std::int32_t line) const;
    // The widest line's width; 0 for none.
    double Widest() const;

private:
    // The lines first..first+before-1 as they were are now first..first+after-1.
    void Remeasure(const ScriptText& text, const LineLayout& layout, std::int32_t first, std::int32_t before,
                   std::int32_t after);
    // A line's width, and whether it holds a tab.
    static double MeasureLine(const ScriptText& text, const LineLayout& layout, std::int32_t line, bool& tab);
    void Store(std::int32_t line, double width, bool tab);

    // A line that holds a tab keeps its width negated.
    std::vector<float> widths_;
    mutable double widest_ = 0;
    // The widest line got narrower or went: the widest must be found again.
    mutable bool stale_ = false;
    std::int32_t exactLine_ = -1;
    double exactWidth_ = 0;
};

} // namespace qm
