// The bytes of a large text, cheap to edit at the caret and to copy out by ranges.
#pragma once

#include "editor/SharedText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// A gap buffer: typing moves only the bytes between the last edit and this
// one, and a range is copied out with at most two copies of memory, so a
// widget can answer for its text without walking its own structures.
//
// The whole text can be shared with a reader on another thread (Share): its
// bytes are handed out as they lie, and the buffer copies them for itself
// before its next change while that reader still holds them, so the two
// never touch one byte at once.
class TextBuffer {
public:
    std::int32_t Size() const { return std::int32_t(buf_->size() - (gapEnd_ - gapStart_)); }
    char At(std::int32_t pos) const { return (*buf_)[Physical(pos)]; }

    void Assign(std::string_view text);
    // Positions and counts must lie inside the buffer (Insert: pos <= Size()).
    void Insert(std::int32_t pos, std::string_view bytes);
    void Erase(std::int32_t pos, std::int32_t count);
    std::string Range(std::int32_t pos, std::int32_t count) const;
    // The bytes of a range where they lie, with no copy: before the gap and after it (either may be empty).
    std::array<std::string_view, 2> Spans(std::int32_t pos, std::int32_t count) const;
    // The memory the buffer holds, gap included.
    std::size_t HeldBytes() const { return buf_->capacity(); }
    // The whole text, shared rather than copied (the gap goes to its end first).
    SharedText Share();

private:
    std::size_t Physical(std::int32_t pos) const {
        return std::size_t(pos) < gapStart_ ? std::size_t(pos) : std::size_t(pos) + (gapEnd_ - gapStart_);
    }
    void MoveGap(std::size_t pos);
    void Reserve(std::size_t count);
    // Before any change: the bytes to this buffer alone, copied if a reader still holds them.
    void Own();

    std::shared_ptr<std::vector<char>> buf_ = std::make_shared<std::vector<char>>();
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
};

} // namespace qm
