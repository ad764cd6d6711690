// The search memory and the messages of a search.
#include "mainwindow/SearchMemory.h"

#include <algorithm>

namespace qm {

// Keeps recent search texts newest first, without repeats or empty entries, and words the outcome
// of a search. The front entry doubles as the last search, so a repeated text is moved there.
bool SearchMemory::Remember(std::string_view text) {
    if (text.empty()) return false;
    if (!history_.empty() && history_.front() == text) return false;
    // Erased first, so a repeat moves up instead of pushing out the oldest: a, b, c with c
    // remembered becomes c, a, b.
    std::erase(history_, std::string(text));
    history_.insert(history_.begin(), std::string(text));
    if (history_.size() > Limit) history_.resize(Limit);
    return true;
}

void SearchMemory::SetHistory(const std::vector<std::string>& texts) {
    history_.clear();
    for (const std::string& text : texts) {
        if (text.empty() || std::find(history_.begin(), history_.end(), text) != history_.end()) continue;
        history_.push_back(text);
        if (history_.size() == Limit) break;
    }
}

std::string SearchMessage(const POLSyntax::FindReport& report, bool down) {
    // Tested first: a report with wrapped set gives the wrap message whatever found holds.
    if (report.wrapped) return down ? "Search wrapped to the top" : "Search wrapped to the bottom";
    if (!report.found) return "Not found";
    return "";
}

std::string ReplacedMessage(std::int32_t count) {
    if (count == 0) return "Not found";
    return "Replaced " + std::to_string(count) + (count == 1 ? " match" : " matches");
}

std::string SearchSeed(const POLSyntax& editor) {
    const std::string selected = editor.SelText();
    if (!selected.empty()) {
        // A selection over several lines gives no text at all; it does not fall back to the word.
        if (selected.find_first_of("\r\n") == std::string::npos) return selected;
        return "";
    }
    return editor.WordAtCaret();
}

} // namespace qm
