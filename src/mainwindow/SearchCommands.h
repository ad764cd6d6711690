// F3, Shift+F3 and Ctrl+F3: the last search again, either way, or the word at the caret, without the dialog.
#pragma once

#include "editor/POLSyntax.h"
#include "mainwindow/SearchMemory.h"

#include <functional>
#include <string>

namespace qm {

class SearchCommands {
public:
    // Both must outlive the commands.
    SearchCommands(POLSyntax& editor, SearchMemory& memory) : editor_(editor), memory_(memory) {}

    // What a search says (status panel 1); the memory changed and wants keeping;
    // there is no last search, so the search dialog is to open.
    std::function<void(const std::string& message)> Say;
    std::function<void()> MemoryChanged;
    std::function<void()> OpenFind;

    // The next (F3) or previous (Shift+F3) match of the last search from the
    // caret, on round the end at once.
    void FindNext() { Search(true); }
    void FindPrevious() { Search(false); }
    // Ctrl+F3: the selection of one line, else the word at the caret, becomes
    // the last search and its next match is selected.
    void FindWord();

private:
    void Search(bool down);

    POLSyntax& editor_;
    SearchMemory& memory_;
};

} // namespace qm
