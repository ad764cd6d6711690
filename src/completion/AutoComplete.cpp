// The word-completion popup: the word at the caret, its candidates in sorted order, the popup's place, the
// list's keys.
#include "completion/AutoComplete.h"

#include "completion/PopupPlacement.h"
#include "completion/WordScan.h"

#include <algorithm>

namespace qm {

namespace {

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Alphabetical ignoring case, as a sorted list box orders its entries.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(Folded(x)) < static_cast<unsigned char>(Folded(y));
    });
}

} // namespace

AutoComplete::AutoComplete(PopupFrame& frame, CandidateList& list) : frame_(frame), list_(list) {
    frame_.SetWidth(DesignWidth);
    frame_.SetHeight(DesignHeight);
    frame_.SetVisible(false);
}

bool AutoComplete::IsLetter(std::string_view c) {
    return qm::IsLetter(c);
}

bool AutoComplete::IsCLetter(std::string_view c) {
    return qm::IsCLetter(c);
}

bool AutoComplete::CheckWord(const RichTextBox& Text, const std::vector<std::string>& ListOfWord) {
    const std::optional<WordAtCaret> found = FindWordAtCaret(Text, LetterAfterCaret::Rejects);
    if (!found) return false;
    WordStart = found->start;
    WordLength = found->length;
    if (!IsCLetter(found->word) || WordLength <= minLetters_) return false;

    entries_.clear();
    const std::string_view word = found->word;
    for (const std::string& entry : ListOfWord) {
        // The length compared is the entry's own, spaces included; the letters
        // compared are those of the trimmed entry. An entry equal to the word
        // is not offered; duplicates are, as often as they occur.
        if (std::int32_t(entry.size()) != WordLength &&
            TrimmedView(entry).substr(0, std::size_t(WordLength)) == word)
            entries_.push_back(entry);
    }
    // A catalogue the dialog wrote is in this order already: no sort then.
    if (!std::is_sorted(entries_.begin(), entries_.end(), LessIgnoringCase))
        std::stable_sort(entries_.begin(), entries_.end(), LessIgnoringCase);
    list_.SetItems(entries_);
    return !entries_.empty();
}

std::array<std::int32_t, 2> AutoComplete::LoadPosition(const RichTextBox& obj) {
    return PlaceUnderCaret(obj, frame_);
}

void AutoComplete::ListSetFocus() {
    list_.SetFocus();
    list_.SetListIndex(0);
}

void AutoComplete::ListClear() {
    entries_.clear();
    list_.SetItems(entries_);
}

void AutoComplete::ListKeyPress(std::int16_t key) {
    constexpr std::int16_t Enter = 13;
    const std::int32_t index = list_.ListIndex();
    // With nothing selected there is no choice: raising one would put an empty
    // word in place of the typed one.
    if (key == Enter && index >= 0 && std::size_t(index) < entries_.size()) {
        std::string word = entries_[std::size_t(index)];
        std::int32_t start = WordStart;
        std::int32_t length = WordLength + 1;
        SelectedWord.Raise(word, start, length);
    }
    KeyPressInList.Raise(key);
}

} // namespace qm
