// The editor control's searches: the dialog's find and replace, the next match at once, Replace All.
#include "editor/POLSyntax.h"

#include <optional>

namespace qm {

// The text searched for is TextToFind without its outer spaces, and that same
// trimmed text is what a hit selects and what a replacement is compared with.
// Selecting the untrimmed length would select characters that were not found,
// and comparing with the untrimmed text would then never match the selection,
// so Find followed by Replace could never replace a search text with spaces.
// A search text that trims to nothing finds nothing and replaces nothing.
void POLSyntax::FindText(std::string_view TextToFind, bool Down, std::string_view TextToReplace) {
    FindText(TextToFind, Down, TextToReplace, SearchOptions{});
}

POLSyntax::FindReport POLSyntax::FindText(std::string_view TextToFind, bool Down,
                                          std::string_view TextToReplace, SearchOptions options) {
    FindReport report;
    const std::string find = TrimSpaces(TextToFind);
    if (find.empty()) {
        rtb_.SetSelLength(0);
        return report;
    }
    const TextSearch search(find, options);
    const auto length = std::int32_t(find.size());

    // The selection is replaced when it is a match itself, its neighbours
    // included for a whole word.
    std::optional<std::int32_t> replacedAt;
    if (!TextToReplace.empty() && rtb_.SelLength() == length) {
        const std::int32_t start = rtb_.SelStart();
        const std::int32_t before = start > 0 ? 1 : 0;
        if (search.MatchesAt(rtb_.TextRange(start - before, length + before + 1), std::size_t(before))) {
            rtb_.SetSelText(TextToReplace);
            replacedAt = start;
            report.replaced = true;
        }
    }

    // Read once, after the replacement.
    const std::string text = rtb_.Text();
    const auto textLength = std::int32_t(text.size());
    const auto select = [&](std::size_t p) {
        rtb_.SetSelStart(std::int32_t(p));
        rtb_.SetSelLength(length);
        report.found = true;
        return report;
    };

    if (Down) {
        if (rtb_.SelLength() > 0) rtb_.SetSelStart(rtb_.SelStart() + rtb_.SelLength());
        const std::size_t p = search.FindFrom(text, std::size_t(rtb_.SelStart()));
        if (p != TextSearch::npos) return select(p);
        // A miss parks the caret at the top, where the next search starts.
        rtb_.SetSelStart(0);
        rtb_.SetSelLength(0);
        report.wrapped = search.FindFrom(text, 0) != TextSearch::npos;
        return report;
    }

    // Upward, the search goes on before what it has just put in, which may
    // hold the search text again; otherwise a caret at the top starts it at the end.
    std::int32_t before = 0;
    if (replacedAt) {
        before = *replacedAt;
    } else {
        if (rtb_.SelStart() == 0) rtb_.SetSelStart(textLength);
        before = rtb_.SelStart();
    }
    // The last occurrence that ends at or before that place.
    const std::size_t p = search.FindBefore(text, std::size_t(before));
    if (p != TextSearch::npos) return select(p);
    rtb_.SetSelStart(textLength);
    report.wrapped = search.FindBefore(text, text.size()) != TextSearch::npos;
    return report;
}

POLSyntax::FindReport POLSyntax::FindNext(std::string_view TextToFind, bool Down, SearchOptions options) {
    FindReport report;
    const std::string find = TrimSpaces(TextToFind);
    if (find.empty()) return report;
    const TextSearch search(find, options);
    const std::string text = rtb_.Text();
    std::size_t p = TextSearch::npos;
    if (Down) {
        p = search.FindFrom(text, std::size_t(rtb_.SelStart() + rtb_.SelLength()));
        if (p == TextSearch::npos) {
            p = search.FindFrom(text, 0);
            report.wrapped = p != TextSearch::npos;
        }
    } else {
        p = search.FindBefore(text, std::size_t(rtb_.SelStart()));
        if (p == TextSearch::npos) {
            p = search.FindBefore(text, text.size());
            report.wrapped = p != TextSearch::npos;
        }
    }
    if (p == TextSearch::npos) return report;
    rtb_.SetSelStart(std::int32_t(p));
    rtb_.SetSelLength(std::int32_t(find.size()));
    report.found = true;
    return report;
}

std::int32_t POLSyntax::ReplaceAll(std::string_view TextToFind, std::string_view TextToReplace,
                                   SearchOptions options) {
    const std::string find = TrimSpaces(TextToFind);
    if (find.empty()) return 0;
    const std::vector<std::size_t> found = TextSearch(find, options).FindAll(rtb_.Text());
    if (found.empty()) return 0;
    std::vector<std::int32_t> starts(found.begin(), found.end());
    // The lines from the first match to the caret after the last are those
    // the edit's recolouring takes in, wherever the caret stood before.
    LastCaret = starts.front();
    rtb_.ReplaceRanges(starts, std::int32_t(find.size()), TextToReplace);
    return std::int32_t(starts.size());
}

std::string POLSyntax::WordAtCaret() const {
    const std::int32_t caret = rtb_.SelStart();
    const std::int32_t lineStart = rtb_.LineStartOf(caret);
    const std::string line = rtb_.TextRange(lineStart, rtb_.LineEndOf(caret) - lineStart);
    const auto isWord = [&](std::size_t i) { return IsWordByte(static_cast<unsigned char>(line[i])); };
    std::size_t begin = std::size_t(caret - lineStart);
    std::size_t end = begin;
    while (begin > 0 && isWord(begin - 1))
        --begin;
    while (end < line.size() && isWord(end))
        ++end;
    return line.substr(begin, end - begin);
}

} // namespace qm
