// The catalogue's tip where it knows the whole name, the world's declaration where it does not.
#include "completion/ScriptArgumentTip.h"

#include "completion/PopupPlacement.h"
#include "completion/ScriptNames.h"
#include "workspace/ConfigText.h"

#include <algorithm>

namespace qm {

// Chooses between two tips by the word before the caret. A letters-only name in the catalogue goes
// straight to the catalogue's tip; one that is not there tries the world first. A name with a
// digit or '_' gets the world's answer or NoMatch.
TipCheck ScriptArgumentTip::CheckWord(const RichTextBox& Text, const std::vector<std::string>& ListOfWord,
                                      const std::vector<std::string>& InfoWords) {
    const WordSpan word = WordBefore(Text, Text.SelStart());
    bool inCatalogue = false;
    for (const std::string& entry : ListOfWord) {
        std::string_view name = entry;
        // For an entry that is empty or all spaces the search gives npos, which min cuts to the
        // entry's size; the name is then empty rather than out of range.
        name.remove_prefix(std::min(name.size(), name.find_first_not_of(' ')));
        name = name.substr(0, name.find_last_not_of(' ') + 1);
        if (SameName(name, word.text)) {
            inCatalogue = true;
            break;
        }
    }
    // AP_GetVital is not GetVital: a name the letters alone would cut short is looked up whole.
    const bool lettersOnly = std::all_of(word.text.begin(), word.text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    // An empty word counts as letters only, so it skips the world and is left to the catalogue's
    // tip.
    if (!lettersOnly || (!inCatalogue && !word.text.empty())) {
        const std::shared_ptr<const ScriptWorld> world = World ? World() : nullptr;
        const std::string signature = SignatureOf(word.text, world.get(), ListOfWord, InfoWords);
        if (!signature.empty()) {
            UseOwn(signature, 0, 0);
            return TipCheck::Found;
        }
        if (!lettersOnly) return TipCheck::NoMatch;
    }
    const TipCheck found = catalogue_.CheckWord(Text, ListOfWord, InfoWords);
    // Only a hit changes the tip in use; after any other result the own tip and ownInUse_ stay as
    // they were.
    if (found == TipCheck::Found) {
        ownInUse_ = false;
        own_.SetVisible(false);
    }
    return found;
}

void ScriptArgumentTip::UseOwn(std::string_view text, std::int32_t boldStart, std::int32_t boldLength) {
    own_.SetTip(text, boldStart, boldLength);
    // Hidden only on the changeover. The own tip is not shown here: the caller places it and then
    // makes it visible.
    if (!ownInUse_) catalogue_.SetVisible(false);
    ownInUse_ = true;
}

std::array<std::int32_t, 2> ScriptArgumentTip::LoadPosition(const RichTextBox& obj) {
    return ownInUse_ ? PlaceUnderCaret(obj, own_) : catalogue_.LoadPosition(obj);
}

void ScriptArgumentTip::SetVisible(bool on) {
    // Hiding covers both tips, whichever is in use, and leaves ownInUse_ alone.
    if (!on) {
        catalogue_.SetVisible(false);
        own_.SetVisible(false);
        return;
    }
    if (ownInUse_)
        own_.SetVisible(true);
    else
        catalogue_.SetVisible(true);
}

void ScriptArgumentTip::SetLeft(std::int32_t twips) {
    if (ownInUse_)
        own_.SetLeft(twips);
    else
        catalogue_.SetLeft(twips);
}

void ScriptArgumentTip::SetTop(std::int32_t twips) {
    if (ownInUse_)
        own_.SetTop(twips);
    else
        catalogue_.SetTop(twips);
}

} // namespace qm
