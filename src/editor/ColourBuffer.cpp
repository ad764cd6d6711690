// One colour per character of a large text, cheap to edit at the caret and to fill by ranges.
#include "editor/ColourBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qm {

namespace {
// Stores one byte per character, an index into a palette of at most 256 colours, in a gap buffer:
// the text's cells lie before gapStart_ and from gapEnd_ on, with spare room between. Insert and
// Erase first move the gap to the edit, so repeated edits in one place move few bytes, while Fill
// recolours in place and leaves the gap alone. New colours enter through IndexOf, which compacts
// the palette when it is full.
constexpr std::size_t kPaletteMax = 256;
constexpr std::size_t kMinGap = 4096;

// Squared distance is enough, as results are only compared with each other.
int Distance(Colour a, Colour b) {
    const int r = int(RedOf(a)) - int(RedOf(b));
    const int g = int(GreenOf(a)) - int(GreenOf(b));
    const int bl = int(BlueOf(a)) - int(BlueOf(b));
    return r * r + g * g + bl * bl;
}
} // namespace

// Restarts with a one-colour palette, so every cell is index 0, and with an empty gap at the end.
// A negative size counts as 0.
void ColourBuffer::Assign(std::int32_t size, Colour colour) {
    palette_.assign(1, colour);
    lastIndex_ = 0;
    buf_.assign(std::size_t(std::max(size, 0)), 0);
    // The colours of a long script closed or replaced by a short one are not kept.
    if (buf_.capacity() > 2 * buf_.size() + 4096) buf_.shrink_to_fit();
    gapStart_ = gapEnd_ = buf_.size();
}

// Each run of equal colours becomes one Insert at the end. Reserving the whole size first means no
// run has to reallocate.
void ColourBuffer::Assign(const std::vector<Colour>& colours) {
    Assign(0, colours.empty() ? 0 : colours.front());
    Reserve(colours.size());
    std::size_t i = 0;
    while (i < colours.size()) {
        std::size_t j = i + 1;
        while (j < colours.size() && colours[j] == colours[i])
            ++j;
        Insert(Size(), std::int32_t(j - i), colours[i]);
        i = j;
    }
}

void ColourBuffer::MoveGap(std::size_t pos) {
    if (pos < gapStart_) {
        const std::size_t n = gapStart_ - pos;
        // With the gap at [5, 9) and pos 2, cells 2 to 4 move to 6 to 8 and the gap becomes [2,
        // 6). The two ranges overlap when n exceeds the gap, hence memmove.
        std::memmove(buf_.data() + gapEnd_ - n, buf_.data() + pos, n);
        gapStart_ = pos;
        gapEnd_ -= n;
    } else if (pos > gapStart_) {
        const std::size_t n = pos - gapStart_;
        std::memmove(buf_.data() + gapStart_, buf_.data() + gapEnd_, n);
        gapStart_ += n;
        gapEnd_ += n;
    }
}

void ColourBuffer::Reserve(std::size_t count) {
    if (gapEnd_ - gapStart_ >= count) return;
    const std::size_t size = std::size_t(Size());
    // Spare room grows with the text, so a long run of single inserts rarely copies it: 10000
    // cells needing 1 more get a gap of 5001.
    const std::size_t gap = count + std::max(kMinGap, size / 2);
    std::vector<std::uint8_t> grown(size + gap);
    const std::size_t tail = buf_.size() - gapEnd_;
    if (gapStart_ > 0) std::memcpy(grown.data(), buf_.data(), gapStart_);
    if (tail > 0) std::memcpy(grown.data() + gapStart_ + gap, buf_.data() + gapEnd_, tail);
    buf_.swap(grown);
    gapEnd_ = gapStart_ + gap;
}

void ColourBuffer::Insert(std::int32_t pos, std::int32_t count, Colour colour) {
    if (count <= 0) return;
    // The index is taken before the buffer is touched, since IndexOf may renumber every stored
    // cell.
    const std::uint8_t index = IndexOf(colour);
    Reserve(std::size_t(count));
    MoveGap(std::size_t(pos));
    std::memset(buf_.data() + gapStart_, index, std::size_t(count));
    gapStart_ += std::size_t(count);
}

void ColourBuffer::Erase(std::int32_t pos, std::int32_t count) {
    if (count <= 0) return;
    MoveGap(std::size_t(pos));
    // Erased cells are simply swallowed by the gap; pos + count must not pass Size().
    gapEnd_ += std::size_t(count);
}

bool ColourBuffer::Fill(std::int32_t pos, std::int32_t count, Colour colour) {
    if (count <= 0) return false;
    const std::uint8_t index = IndexOf(colour);
    bool changed = false;
    auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            changed |= buf_[i] != index;
            buf_[i] = index;
        }
    };
    const std::size_t begin = std::size_t(pos);
    const std::size_t end = begin + std::size_t(count);
    // Cells before the gap sit at their own position, later ones are shifted by its length. With
    // the gap at [3, 7), filling 4 cells from 1 writes 1 to 2, then 7 to 8.
    if (begin < gapStart_) fill(begin, std::min(end, gapStart_));
    if (end > gapStart_) {
        const std::size_t shift = gapEnd_ - gapStart_;
        fill(std::max(begin, gapStart_) + shift, end + shift);
    }
    return changed;
}

std::vector<Colour> ColourBuffer::Range(std::int32_t pos, std::int32_t count) const {
    std::vector<Colour> out;
    // The clamp keeps a negative count from turning into a huge unsigned size.
    out.reserve(std::size_t(std::max(count, 0)));
    for (std::int32_t i = pos; i < pos + count; ++i)
        out.push_back(At(i));
    return out;
}

std::uint8_t ColourBuffer::IndexOf(Colour colour) {
    // Neighbouring edits often share a colour, so the last index is tried before the search. This
    // needs a palette that is never empty.
    if (palette_[lastIndex_] == colour) return lastIndex_;
    auto found = std::find(palette_.begin(), palette_.end(), colour);
    if (found == palette_.end() && palette_.size() == kPaletteMax) {
        Compact();
        // Compact replaces the palette, so the earlier iterator is no longer valid.
        found = std::find(palette_.begin(), palette_.end(), colour);
    }
    if (found != palette_.end()) {
        lastIndex_ = std::uint8_t(found - palette_.begin());
    } else if (palette_.size() < kPaletteMax) {
        palette_.push_back(colour);
        lastIndex_ = std::uint8_t(palette_.size() - 1);
    } else {
        // All 256 entries are in use: settle for the nearest, the lowest index winning a tie.
        std::size_t best = 0;
        for (std::size_t i = 1; i < palette_.size(); ++i)
            if (Distance(palette_[i], colour) < Distance(palette_[best], colour)) best = i;
        // Not remembered as lastIndex_: the colour asked for is not the one stored.
        return std::uint8_t(best);
    }
    return lastIndex_;
}

void ColourBuffer::Compact() {
    std::array<bool, kPaletteMax> used{};
    // Only the two sides of the gap count as used; bytes inside it are leftovers.
    for (std::size_t i = 0; i < gapStart_; ++i)
        used[buf_[i]] = true;
    for (std::size_t i = gapEnd_; i < buf_.size(); ++i)
        used[buf_[i]] = true;
    std::array<std::uint8_t, kPaletteMax> remap{};
    std::vector<Colour> kept;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        if (used[i]) {
            remap[i] = std::uint8_t(kept.size());
            kept.push_back(palette_[i]);
        }
    }
    if (kept.size() == palette_.size()) return;
    // An empty text uses no colour, but IndexOf reads an entry before anything else.
    if (kept.empty()) kept.push_back(palette_[0]);
    for (auto& b : buf_)
        b = remap[b];
    palette_.swap(kept);
    lastIndex_ = 0;
}

} // namespace qm
