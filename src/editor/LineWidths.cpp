// How wide each line of a script is laid out, and the widest, kept in step with edits.
#include "editor/LineWidths.h"

#include "editor/ScriptText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qm {

namespace {
// Below this a float holds a width summed from advances in 64ths of a pixel exactly.
constexpr double kExactInFloat = 1 << 17;

// The float at or above w: a width is never stored narrower than it is.
float Up(double w) {
    float f = float(w);
    if (double(f) < w) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}
} // namespace

void LineLayout::FindPitch() {
    fixed = advance[' '];
    whole64 = true;
    for (std::size_t b = 0; b < 256; ++b) {
        if (b != '\t' && advance[b] != fixed) fixed = 0;
        const double in64 = advance[b] * 64;
        advance64[b] = std::int32_t(std::lround(in64));
        if (in64 != double(advance64[b]) || in64 > 1 << 20) whole64 = false;
    }
}

double LineWidths::MeasureLine(const ScriptText& text, const LineLayout& layout, std::int32_t line,
                               bool& tab) {
    const std::int32_t start = text.LineStart(line);
    const std::int32_t length = text.LineEnd(line) - start;
    const std::array<std::string_view, 2> spans = text.Spans(start, length);
    tab = false;
    if (layout.fixed > 0) {
        // Columns, a tab to the next stop; when the stops fall on whole
        // columns, the stretches between tabs are only counted.
        const double stop = layout.tab / layout.fixed;
        const auto perStop = std::int64_t(std::lround(stop));
        if (perStop > 0 && std::abs(stop - double(perStop)) < 1e-9) {
            std::int64_t column = 0;
            for (std::string_view s : spans) {
                for (;;) {
                    const void* found = s.empty() ? nullptr : std::memchr(s.data(), '\t', s.size());
                    if (!found) {
                        column += std::int64_t(s.size());
                        break;
                    }
                    tab = true;
                    const auto before = std::size_t(static_cast<const char*>(found) - s.data());
                    column = ((column + std::int64_t(before)) / perStop + 1) * perStop;
                    s.remove_prefix(before + 1);
                }
            }
            return double(column) * layout.fixed;
        }
        for (std::string_view s : spans)
            tab = tab || (!s.empty() && std::memchr(s.data(), '\t', s.size()) != nullptr);
        if (!tab) return double(length) * layout.fixed;
    }
    double x = 0;
    if (layout.whole64) {
        // The stretches between tabs summed in 64ths; a tab to its stop in pixels, as Advance puts it.
        std::int64_t run = 0;
        for (std::string_view s : spans) {
            for (const char c : s) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte == '\t') {
                    tab = true;
                    x += double(run) / 64;
                    run = 0;
                    x += layout.Advance(byte, x);
                } else {
                    run += layout.advance64[byte];
                }
            }
        }
        return x + double(run) / 64;
    }
    for (std::string_view s : spans) {
        for (const char c : s) {
            const auto byte = static_cast<unsigned char>(c);
            tab = tab || byte == '\t';
            x += layout.Advance(byte, x);
        }
    }
    return x;
}

void LineWidths::Store(std::int32_t line, double width, bool tab) {
    const float f = Up(width);
    widths_[std::size_t(line)] = tab ? -f : f;
    if (width >= kExactInFloat) {
        exactLine_ = line;
        exactWidth_ = width;
    } else if (line == exactLine_) {
        exactLine_ = -1;
    }
    if (!stale_ && double(f) > widest_) widest_ = f;
}

void LineWidths::Measure(const ScriptText& text, const LineLayout& layout) {
    widths_.assign(std::size_t(text.Lines()), 0.0f);
    widths_.shrink_to_fit();
    exactLine_ = -1;
    widest_ = 0;
    stale_ = false;
    for (std::int32_t line = 0; line < text.Lines(); ++line) {
        bool tab = false;
        const double w = MeasureLine(text, layout, line, tab);
        Store(line, w, tab);
    }
}

void LineWidths::Edited(const ScriptText& text, const LineLayout& layout, std::int32_t start,
                        std::int32_t added) {
    // The text before start and after start+added is as it was: the lines
    // from start's to start+added's are the edit's, and stand for as many
    // lines fewer of the old text as the text has lines more.
    const std::int32_t first = text.LineOf(start);
    const std::int32_t after = text.LineOf(start + added) - first + 1;
    const std::int32_t before = after - (text.Lines() - Lines());
    if (before < 1 || first + before > Lines())
        Measure(text, layout);
    else
        Remeasure(text, layout, first, before, after);
}

void LineWidths::Remeasure(const ScriptText& text, const LineLayout& layout, std::int32_t first,
                           std::int32_t before, std::int32_t after) {
    const auto at = widths_.begin() + first;
    for (auto it = at; it != at + before; ++it)
        if (double(std::abs(*it)) >= widest_) stale_ = true;
    if (exactLine_ >= first + before)
        exactLine_ += after - before;
    else if (exactLine_ >= first)
        exactLine_ = -1;
    if (after > before)
        widths_.insert(at + before, std::size_t(after - before), 0.0f);
    else if (after < before)
        widths_.erase(at + after, at + before);
    for (std::int32_t line = first; line < first + after; ++line) {
        bool tab = false;
        const double w = MeasureLine(text, layout, line, tab);
        Store(line, w, tab);
    }
}

void LineWidths::Typed(const ScriptText& text, const LineLayout& layout, std::int32_t line,
                       std::int32_t start, double x, double removedWidth, std::int32_t added) {
    const float stored = widths_[std::size_t(line)];
    const bool tab = std::signbit(stored);
    const double old = line == exactLine_ ? exactWidth_ : double(std::abs(stored));
    // A wide line's float is not exact enough to add to, nor any float when
    // the advances are no whole 64ths: rounded up each time, it would creep.
    if (line != exactLine_ && (old >= kExactInFloat || !layout.whole64)) {
        Remeasure(text, layout, line, 1, 1);
        return;
    }
    double addedWidth = 0;
    for (std::string_view s : text.Spans(start, added))
        for (const char c : s)
            addedWidth += layout.advance[static_cast<unsigned char>(c)];
    double delta = addedWidth - removedWidth;
    if (tab) {
        // The text up to the next tab moves with the edit; the tab takes up
        // the move within its stop, and all after it moves with its stop.
        const std::int32_t end = text.LineEnd(line);
        double between = 0;
        for (std::int32_t i = start + added; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(text.At(i));
            if (byte == '\t') {
                const double before = x + removedWidth + between;
                const double after = x + addedWidth + between;
                delta = (after + layout.Advance(byte, after)) - (before + layout.Advance(byte, before));
                break;
            }
            between += layout.advance[byte];
        }
    }
    if (double(std::abs(stored)) >= widest_ && delta < 0) stale_ = true;
    Store(line, std::max(0.0, old + delta), tab);
}

double LineWidths::Of(std::int32_t line) const {
    if (line == exactLine_) return exactWidth_;
    return double(std::abs(widths_[std::size_t(line)]));
}

double LineWidths::Widest() const {
    if (stale_) {
        float widest = 0;
        for (const float w : widths_)
            widest = std::max(widest, std::abs(w));
        widest_ = widest;
        stale_ = false;
    }
    return widest_;
}

} // namespace qm
