// Diagnostics placed on the shown text and carried through its edits: a span moves with the text before it,
// keeps to its word when the word is edited, and goes when its whole line goes.
#include "editor/DiagnosticMarks.h"

#include "base/CompilerColumns.h"
#include "editor/RichTextBox.h"

#include <algorithm>

namespace qm {

namespace {

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

DiagnosticMarks::DiagnosticMarks(RichTextBox& box) : box_(box) {
    change_ = box_.Change.Connect([this] { Edited(); });
}

void DiagnosticMarks::Show(const std::vector<Placed>& placed, const std::vector<std::int32_t>& orders) {
    marks_.clear();
    const std::int32_t lines = std::max<std::int32_t>(1, box_.LineCount());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        Kept m;
        m.kind = p.kind;
        m.text = p.text;
        m.order = i < orders.size() ? orders[i] : std::int32_t(i);
        const std::int32_t k = std::clamp<std::int32_t>(p.line - 1, 0, lines - 1);
        m.lineStart = box_.PositionOfLine(k);
        m.lineEnd = box_.LineEndOf(m.lineStart);
        if (p.line <= 0) {
            m.start = m.end = m.lineStart;
        } else {
            const std::string line = box_.TextRange(m.lineStart, m.lineEnd - m.lineStart);
            const std::size_t at = CompilerColumnOffset(line, p.column);
            std::size_t end = at;
            while (end < line.size() && IsWordByte(line[end]))
                ++end;
            // No word there: the one character, unless the line ends.
            if (end == at && at < line.size()) ++end;
            m.start = m.lineStart + std::int32_t(at);
            m.end = m.lineStart + std::int32_t(end);
        }
        marks_.push_back(std::move(m));
    }
    std::stable_sort(marks_.begin(), marks_.end(),
                     [](const Kept& a, const Kept& b) { return a.start < b.start; });
    length_ = box_.TextLength();
    Changed.Raise();
}

void DiagnosticMarks::Clear() {
    if (marks_.empty()) return;
    marks_.clear();
    Changed.Raise();
}

std::vector<DiagnosticMarks::Kept> DiagnosticMarks::Take() {
    std::vector<Kept> taken = std::move(marks_);
    marks_.clear();
    if (!taken.empty()) Changed.Raise();
    return taken;
}

void DiagnosticMarks::Give(std::vector<Kept> marks) {
    marks_ = std::move(marks);
    length_ = box_.TextLength();
    Changed.Raise();
}

const DiagnosticMarks::Kept* DiagnosticMarks::WithOrder(std::int32_t order) const {
    for (const Kept& m : marks_)
        if (m.order == order) return &m;
    return nullptr;
}

std::vector<TextMarks::Mark> DiagnosticMarks::Between(std::int32_t from, std::int32_t to) const {
    std::vector<Mark> found;
    auto it = std::lower_bound(marks_.begin(), marks_.end(), from,
                               [](const Kept& m, std::int32_t pos) { return m.start < pos; });
    for (; it != marks_.end() && it->start <= to; ++it)
        found.push_back({it->start, it->end, it->kind, &it->text});
    return found;
}

void DiagnosticMarks::Edited() {
    if (marks_.empty()) return;
    const TextEdit edit = box_.LastEdit();

    const std::int32_t length = box_.TextLength();
    // An edit of unknown extent, or one that does not lead from the text these
    // marks are on (another document shown, a text loaded anew): nothing of it
    // is where the compiler saw it.
    if (!edit.known || length - edit.added + edit.removed != length_) {
        length_ = length;
        std::vector<Kept> old = std::move(marks_);
        marks_.clear();
        Replaced.Raise(old);
        Changed.Raise();
        return;
    }
    length_ = length;
    // Colours only, or text typed over: nothing moves.
    if (edit.added == edit.removed) return;
    const std::int32_t s = edit.start, removedEnd = s + edit.removed, addedEnd = s + edit.added;
    const std::int32_t delta = edit.added - edit.removed;
    // Marks on lines that end before the edit stay as they are.
    auto first = std::lower_bound(marks_.begin(), marks_.end(), s,
                                  [](const Kept& m, std::int32_t pos) { return m.lineEnd < pos; });
    const auto mapStart = [&](std::int32_t p) {
        return p < s ? p : p >= removedEnd ? p + delta : std::min(p, addedEnd);
    };
    const auto mapEnd = [&](std::int32_t p) {
        return p <= s ? p : p >= removedEnd ? p + delta : std::min(p, addedEnd);
    };
    bool gone = false;
    auto out = first;
    for (auto it = first; it != marks_.end(); ++it) {
        Kept& m = *it;
        // The line with its break, or with the break before it, removed whole.
        const bool lineRemoved =
            s <= m.lineStart && removedEnd >= m.lineEnd && (removedEnd >= m.lineEnd + 2 || s < m.lineStart);
        if (lineRemoved) {
            gone = true;
            continue;
        }
        const bool lineTouched = removedEnd >= m.lineStart;
        m.start = mapStart(m.start);
        m.end = std::max(m.start, mapEnd(m.end));
        if (lineTouched) {
            m.lineStart = box_.LineStartOf(m.start);
            m.lineEnd = box_.LineEndOf(m.start);
            m.end = std::min(m.end, m.lineEnd);
        } else {
            m.lineStart += delta;
            m.lineEnd += delta;
        }
        if (out != it) *out = std::move(m);
        ++out;
    }
    marks_.erase(out, marks_.end());
    if (gone) Changed.Raise();
}

} // namespace qm
