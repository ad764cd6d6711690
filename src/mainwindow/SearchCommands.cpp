// The search keys that need no dialog.
#include "mainwindow/SearchCommands.h"

namespace qm {

// Repeats the last remembered search in either direction; FindWord first makes the selection or
// the caret's word that search.
void SearchCommands::Search(bool down) {
    const std::string last = memory_.Last();
    if (last.empty()) {
        if (OpenFind) OpenFind();
        return;
    }
    const POLSyntax::FindReport report = editor_.FindNext(last, down, memory_.options);
    if (Say) Say(SearchMessage(report, down));
}

void SearchCommands::FindWord() {
    const std::string word = SearchSeed(editor_);
    if (word.empty()) {
        if (Say) Say("Not found");
        return;
    }
    // Remember is false for an unchanged front entry; the search still runs.
    if (memory_.Remember(word) && MemoryChanged) MemoryChanged();
    Search(true);
}

} // namespace qm
