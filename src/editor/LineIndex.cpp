// Where each line of a large text starts, kept in step with edits at little cost.
#include "editor/LineIndex.h"

#include <algorithm>
#include <cstring>

namespace qm {

namespace {
// Appends start + i + 1 for each LF at i with a CR before it.
void AppendBreaks(std::string_view text, std::int32_t start, std::vector<std::int32_t>& out) {
    const char* data = text.data();
    std::size_t from = 1;
    while (from < text.size()) {
        const void* hit = std::memchr(data + from, '\n', text.size() - from);
        if (!hit) break;
        const std::size_t lf = std::size_t(static_cast<const char*>(hit) - data);
        if (data[lf - 1] == '\r') out.push_back(start + std::int32_t(lf) + 1);
        from = lf + 1;
    }
}
} // namespace

void LineIndex::Assign(std::string_view text) {
    starts_.assign(1, 0);
    stepLine_ = 0;
    stepLength_ = 0;
    AppendBreaks(text, 0, starts_);
    if (starts_.capacity() > starts_.size() + starts_.size() / 4 + 64) starts_.shrink_to_fit();
}

void LineIndex::MoveStep(std::int32_t line) {
    if (stepLength_ == 0) {
        stepLine_ = line;
        return;
    }
    const std::int32_t last = Lines() - 1;
    if (line >= stepLine_) {
        for (std::int32_t i = stepLine_ + 1; i <= line; ++i)
            starts_[std::size_t(i)] += stepLength_;
    } else if (stepLine_ - line <= last - stepLine_) {
        for (std::int32_t i = line + 1; i <= stepLine_; ++i)
            starts_[std::size_t(i)] -= stepLength_;
    } else {
        // Nearer the end than the new place: the step is spent on the tail and starts afresh.
        for (std::int32_t i = stepLine_ + 1; i <= last; ++i)
            starts_[std::size_t(i)] += stepLength_;
        stepLength_ = 0;
    }
    stepLine_ = line;
}

std::int32_t LineIndex::LineOf(std::int32_t pos) const {
    // The last line starting at or before pos.
    std::int32_t lo = 0;
    std::int32_t hi = Lines() - 1;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo + 1) / 2;
        if (Start(mid) <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void LineIndex::Edited(std::int32_t pos, std::int32_t removed, std::string_view added, char before,
                       char after) {
    // The breaks the edit may have touched are those whose LF stood at pos..pos+removed:
    // their lines start in pos+1..pos+removed+1.
    const std::int32_t line = LineOf(pos);
    MoveStep(line);
    std::int32_t gone = 0;
    while (line + 1 + gone < Lines() && Start(line + 1 + gone) <= pos + removed + 1)
        ++gone;
    starts_.erase(starts_.begin() + line + 1, starts_.begin() + line + 1 + gone);
    stepLength_ += std::int32_t(added.size()) - removed;

    // The breaks there are now with their LF at pos..pos+added.
    const auto n = std::int32_t(added.size());
    std::vector<std::int32_t> fresh;
    if (before == '\r' && (n > 0 ? added.front() : after) == '\n') fresh.push_back(pos + 1);
    AppendBreaks(added, pos, fresh);
    if (n > 0 && added.back() == '\r' && after == '\n') fresh.push_back(pos + n + 1);
    for (std::int32_t& start : fresh)
        start -= stepLength_; // stored as every line after the step is
    starts_.insert(starts_.begin() + line + 1, fresh.begin(), fresh.end());
}

} // namespace qm
