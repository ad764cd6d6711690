// The editor control's code-editor conventions: indenting lines, keeping the indent on Enter, the caret's
// line and column.
#include "editor/POLSyntax.h"

#include <algorithm>
#include <string>

namespace qm {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The lines of text (whole lines, CR LF between them), each passed through edit.
template <class Edit> std::string EachLine(std::string_view text, Edit edit) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 1);
    std::size_t from = 0;
    for (;;) {
        const std::size_t cr = text.find("\r\n", from);
        const std::string_view line = text.substr(from, cr == std::string_view::npos ? text.npos : cr - from);
        edit(line, out);
        if (cr == std::string_view::npos) break;
        out += "\r\n";
        from = cr + 2;
    }
    return out;
}

} // namespace

POLSyntax::LineSpan POLSyntax::SelectedLines() const {
    const std::int32_t start = rtb_.SelStart();
    const std::int32_t end = start + rtb_.SelLength();
    LineSpan lines;
    lines.first = rtb_.LineStartOf(start);
    // A selection that ends at the start of a line leaves that line out.
    std::int32_t last = end;
    if (end > start && end > lines.first && rtb_.LineStartOf(end) == end) last = end - 1;
    lines.end = rtb_.LineEndOf(last);
    lines.several = rtb_.LineStartOf(last) != lines.first;
    return lines;
}

void POLSyntax::ReplaceLines(const LineSpan& lines, std::string_view text, std::int32_t shift) {
    // On one line the selection (or the caret) keeps its place in the text, moved
    // by the indent that came or went before it; over several lines they stay selected.
    const std::int32_t start = rtb_.SelStart();
    const std::int32_t end = start + rtb_.SelLength();
    const auto moved = [&](std::int32_t pos) { return std::max(lines.first, pos + shift); };
    rtb_.SetSelStart(lines.first);
    rtb_.SetSelLength(lines.end - lines.first);
    rtb_.SetSelText(text);
    // The change coloured from the last caret to the end of the lines; from
    // their start as well, every line of them is coloured as typing it would.
    rtb_.SetSelStart(lines.first);
    Refresh();
    if (lines.several) {
        rtb_.SetSelStart(lines.first);
        rtb_.SetSelLength(std::int32_t(text.size()));
    } else {
        rtb_.SetSelStart(moved(start));
        rtb_.SetSelLength(moved(end) - moved(start));
    }
}

void POLSyntax::IndentLines() {
    const LineSpan lines = SelectedLines();
    const std::string before = rtb_.TextRange(lines.first, lines.end - lines.first);
    const std::string after = EachLine(before, [](std::string_view line, std::string& out) {
        if (!line.empty()) out += '\t'; // an empty line gets no trailing blank
        out += line;
    });
    if (after != before) ReplaceLines(lines, after, 1);
}

void POLSyntax::UnindentLines() {
    const LineSpan lines = SelectedLines();
    const std::string before = rtb_.TextRange(lines.first, lines.end - lines.first);
    const std::string after = EachLine(before, [](std::string_view line, std::string& out) {
        std::size_t cut = 0;
        if (!line.empty() && line[0] == '\t')
            cut = 1;
        else
            while (cut < line.size() && cut < std::size_t(TabColumns) && line[cut] == ' ')
                ++cut;
        out += line.substr(cut);
    });
    // Nothing to take off: no edit, no change.
    if (after != before) ReplaceLines(lines, after, std::int32_t(after.size()) - std::int32_t(before.size()));
}

bool POLSyntax::NewLineKeepingIndent() {
    const std::int32_t caret = rtb_.SelStart();
    const std::int32_t lineStart = rtb_.LineStartOf(caret);
    // Only the blanks before the caret: Enter in the middle of the indent keeps what stands before it.
    const std::string head = rtb_.TextRange(lineStart, std::max(0, caret - lineStart));
    const std::size_t blanks = std::find_if_not(head.begin(), head.end(), IsBlank) - head.begin();
    if (blanks == 0) return false;
    rtb_.SetSelText("\r\n" + head.substr(0, blanks));
    return true;
}

std::int32_t POLSyntax::CaretLine() const {
    return rtb_.LineIndexOf(rtb_.CaretPosition()) + 1;
}

std::int32_t POLSyntax::CaretColumn() const {
    const std::int32_t caret = rtb_.CaretPosition();
    const std::int32_t lineStart = rtb_.LineStartOf(caret);
    std::int32_t column = 0;
    for (const char c : rtb_.TextRange(lineStart, std::max(0, caret - lineStart)))
        column = c == '\t' ? (column / TabColumns + 1) * TabColumns : column + 1;
    return column + 1;
}

void POLSyntax::GoToLine(std::int32_t line, std::int32_t column) {
    const std::int32_t target = std::clamp(line, 1, rtb_.LineCount()) - 1;
    const std::int32_t first = rtb_.FirstVisibleLine();
    const std::int32_t shown = std::max(1, rtb_.VisibleLines());
    const bool offScreen = target < first || target >= first + shown;
    const std::int32_t start = rtb_.PositionOfLine(target);
    SetPosition(std::min(start + std::max(0, column - 1), rtb_.LineEndOf(start)));
    // A jump off the screen shows the line in the middle, with what stands
    // around it; one within the screen leaves the view where it is.
    if (offScreen) {
        const std::int32_t top = std::max(0, target - shown / 2);
        rtb_.SetFirstVisibleLine(top);
        textLines_.SetFirstVisibleLine(top);
    }
}

DocumentPlace POLSyntax::Place() const {
    const bool backwards = rtb_.SelLength() > 0 && rtb_.CaretPosition() == rtb_.SelStart();
    return {rtb_.SelStart(), rtb_.SelLength(), rtb_.FirstVisibleLine(), backwards};
}

void POLSyntax::SetPlace(const DocumentPlace& place) {
    if (place.caretAtStart && place.selLength > 0) {
        rtb_.SetSelection(place.selStart + place.selLength, place.selStart);
    } else {
        rtb_.SetSelStart(place.selStart);
        rtb_.SetSelLength(place.selLength);
    }
    // The next edit is coloured from here, as after a colouring at the caret.
    LastCaret = rtb_.SelStart();
    rtb_.SetFirstVisibleLine(place.firstLine);
    textLines_.SetFirstVisibleLine(place.firstLine);
}

std::string POLSyntax::CaretPositionText() const {
    return "Ln " + std::to_string(CaretLine()) + ", Col " + std::to_string(CaretColumn());
}

} // namespace qm
