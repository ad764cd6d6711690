// The function-argument tip: the name before the caret looked up, its signature shown, the tip placed.
#include "completion/CompleteFunction.h"

#include "completion/PopupPlacement.h"
#include "completion/WordScan.h"

#include <algorithm>

namespace qm {

namespace {

// Folds only ASCII A to Z, so every other byte has to match exactly. Sizes are compared first
// because std::equal reads b for as long as a lasts.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

} // namespace

const char* const CompleteFunction::InitialCaption = "----------------------------------------------------";

CompleteFunction::CompleteFunction(PopupFrame& frame, TipLabel& viewFunction)
    : frame_(frame), label_(viewFunction) {
    // The caption goes in before the fit, since the window copies whatever size the label has at
    // that moment.
    label_.SetCaption(InitialCaption);
    FitToLabel();
    frame_.SetVisible(false);
}

void CompleteFunction::FitToLabel() {
    frame_.SetWidth(label_.Width());
    frame_.SetHeight(label_.Height());
}

bool CompleteFunction::IsLetter(std::string_view c) {
    return qm::IsLetter(c);
}

TipCheck CompleteFunction::CheckWord(const RichTextBox& Text, const std::vector<std::string>& ListOfWord,
                                     const std::vector<std::string>& InfoWords) {
    const std::optional<WordAtCaret> found = FindWordAtCaret(Text, LetterAfterCaret::Ignored);
    if (!found) return TipCheck::NoMatch;
    // Stored before the lookup, so both change even when no entry matches; with no word at the
    // caret they keep their earlier values.
    WordStart = found->start;
    WordLength = found->length;
    for (std::size_t i = 0; i < ListOfWord.size(); ++i) {
        if (!EqualIgnoringCase(TrimmedView(ListOfWord[i]), found->word)) continue;
        // The first match decides, signature or not.
        if (i >= InfoWords.size()) return TipCheck::NoSignature;
        // The two lists run in parallel: entry i of InfoWords belongs to name i. Fitting straight
        // after the caption lets LoadPosition work with the new width and height.
        label_.SetCaption(InfoWords[i] + ";");
        FitToLabel();
        return TipCheck::Found;
    }
    return TipCheck::NoMatch;
}

std::array<std::int32_t, 2> CompleteFunction::LoadPosition(const RichTextBox& obj) {
    return PlaceUnderCaret(obj, frame_);
}

} // namespace qm
