// The bytes of a large text, cheap to edit at the caret and to copy out by ranges.
#include "editor/TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace qm {

void TextBuffer::Assign(std::string_view text) {
    buf_.assign(text.begin(), text.end());
    // A text of megabytes is held as read: no gap until the first edit.
    if (buf_.capacity() > 2 * buf_.size() + 4096) buf_.shrink_to_fit();
    gapStart_ = gapEnd_ = buf_.size();
}

void TextBuffer::MoveGap(std::size_t pos) {
    if (pos == gapStart_) return;
    char* data = buf_.data();
    if (pos < gapStart_) {
        const std::size_t count = gapStart_ - pos;
        std::memmove(data + gapEnd_ - count, data + pos, count);
        gapStart_ = pos;
        gapEnd_ -= count;
    } else if (pos > gapStart_) {
        const std::size_t count = pos - gapStart_;
        std::memmove(data + gapStart_, data + gapEnd_, count);
        gapStart_ += count;
        gapEnd_ += count;
    }
}

void TextBuffer::Reserve(std::size_t count) {
    if (gapEnd_ - gapStart_ >= count) return;
    // The gap grows with the text, so a run of inserts moves the tail rarely.
    const std::size_t tail = buf_.size() - gapEnd_;
    const std::size_t gap = std::max(count, std::max<std::size_t>(buf_.size() / 8, 4096));
    std::vector<char> grown(gapStart_ + gap + tail);
    // An empty buffer may hold no storage at all: nothing to copy then.
    if (gapStart_ > 0) std::memcpy(grown.data(), buf_.data(), gapStart_);
    if (tail > 0) std::memcpy(grown.data() + gapStart_ + gap, buf_.data() + gapEnd_, tail);
    buf_.swap(grown);
    gapEnd_ = gapStart_ + gap;
}

void TextBuffer::Insert(std::int32_t pos, std::string_view bytes) {
    if (bytes.empty()) return;
    MoveGap(std::size_t(pos));
    Reserve(bytes.size());
    std::memcpy(buf_.data() + gapStart_, bytes.data(), bytes.size());
    gapStart_ += bytes.size();
}

void TextBuffer::Erase(std::int32_t pos, std::int32_t count) {
    if (count <= 0) return;
    MoveGap(std::size_t(pos));
    gapEnd_ += std::size_t(count);
}

std::string TextBuffer::Range(std::int32_t pos, std::int32_t count) const {
    std::string out;
    if (count <= 0) return out;
    out.resize(std::size_t(count));
    const std::size_t from = std::size_t(pos);
    const std::size_t to = from + std::size_t(count);
    const std::size_t before = from < gapStart_ ? std::min(to, gapStart_) - from : 0;
    if (before > 0) std::memcpy(out.data(), buf_.data() + from, before);
    if (before < out.size())
        std::memcpy(out.data() + before, buf_.data() + Physical(std::int32_t(from + before)),
                    out.size() - before);
    return out;
}

std::array<std::string_view, 2> TextBuffer::Spans(std::int32_t pos, std::int32_t count) const {
    if (count <= 0) return {};
    const std::size_t from = std::size_t(pos);
    const std::size_t to = from + std::size_t(count);
    const std::size_t before = from < gapStart_ ? std::min(to, gapStart_) - from : 0;
    return {
        std::string_view(buf_.data() + from, before),
        std::string_view(buf_.data() + Physical(std::int32_t(from + before)), std::size_t(count) - before)};
}

} // namespace qm
