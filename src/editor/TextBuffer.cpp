// The bytes of a large text, cheap to edit at the caret and to copy out by ranges.
#include "editor/TextBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace qm {

void TextBuffer::Own() {
    if (buf_.use_count() == 1) {
        // The last reader let go on its thread: what it did with the bytes is over before this changes them.
        std::atomic_thread_fence(std::memory_order_acquire);
        return;
    }
    auto own = std::make_shared<std::vector<char>>(buf_->size());
    const std::size_t tail = buf_->size() - gapEnd_;
    if (gapStart_ > 0) std::memcpy(own->data(), buf_->data(), gapStart_);
    if (tail > 0) std::memcpy(own->data() + gapEnd_, buf_->data() + gapEnd_, tail);
    buf_ = std::move(own);
}

SharedText TextBuffer::Share() {
    MoveGap(std::size_t(Size()));
    return {buf_, std::string_view(buf_->data(), gapStart_)};
}

void TextBuffer::Assign(std::string_view text) {
    // A reader keeps what it holds; the new text goes into storage of its own.
    if (buf_.use_count() != 1)
        buf_ = std::make_shared<std::vector<char>>();
    else
        std::atomic_thread_fence(std::memory_order_acquire);
    std::vector<char>& buf = *buf_;
    buf.assign(text.begin(), text.end());
    // A text of megabytes is held as read: no gap until the first edit.
    if (buf.capacity() > 2 * buf.size() + 4096) buf.shrink_to_fit();
    gapStart_ = gapEnd_ = buf.size();
}

void TextBuffer::MoveGap(std::size_t pos) {
    if (pos == gapStart_) return;
    Own();
    char* data = buf_->data();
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
    if (gapEnd_ - gapStart_ >= count) return Own();
    // The gap grows with the text, so a run of inserts moves the tail rarely.
    // Into new storage, which a reader of the old never sees.
    const std::size_t tail = buf_->size() - gapEnd_;
    const std::size_t gap = std::max(count, std::max<std::size_t>(buf_->size() / 8, 4096));
    auto grown = std::make_shared<std::vector<char>>(gapStart_ + gap + tail);
    // An empty buffer may hold no storage at all: nothing to copy then.
    if (gapStart_ > 0) std::memcpy(grown->data(), buf_->data(), gapStart_);
    if (tail > 0) std::memcpy(grown->data() + gapStart_ + gap, buf_->data() + gapEnd_, tail);
    buf_ = std::move(grown);
    gapEnd_ = gapStart_ + gap;
}

void TextBuffer::Insert(std::int32_t pos, std::string_view bytes) {
    if (bytes.empty()) return;
    MoveGap(std::size_t(pos));
    Reserve(bytes.size());
    std::memcpy(buf_->data() + gapStart_, bytes.data(), bytes.size());
    gapStart_ += bytes.size();
}

void TextBuffer::Erase(std::int32_t pos, std::int32_t count) {
    if (count <= 0) return;
    // The bytes stay: only the gap takes them in.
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
    if (before > 0) std::memcpy(out.data(), buf_->data() + from, before);
    if (before < out.size())
        std::memcpy(out.data() + before, buf_->data() + Physical(std::int32_t(from + before)),
                    out.size() - before);
    return out;
}

std::array<std::string_view, 2> TextBuffer::Spans(std::int32_t pos, std::int32_t count) const {
    if (count <= 0) return {};
    const std::size_t from = std::size_t(pos);
    const std::size_t to = from + std::size_t(count);
    const std::size_t before = from < gapStart_ ? std::min(to, gapStart_) - from : 0;
    return {
        std::string_view(buf_->data() + from, before),
        std::string_view(buf_->data() + Physical(std::int32_t(from + before)), std::size_t(count) - before)};
}

} // namespace qm
