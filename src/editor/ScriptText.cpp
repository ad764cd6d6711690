// The text of one script as a view edits it: bytes, a colour per byte, the line starts and the undo history.
#include "editor/ScriptText.h"

namespace qm {

void ScriptText::Assign(std::string_view bytes, const std::vector<Colour>* colours) {
    bytes_.Assign(bytes);
    if (colours && colours->size() == bytes.size())
        colours_.Assign(*colours);
    else
        colours_.Assign(std::int32_t(bytes.size()), 0);
    lines_.Assign(bytes);
    // Recorded steps hold positions in the old text, so they cannot outlive it.
    history_.Clear();
}

std::vector<Colour> ScriptText::Replace(std::int32_t start, std::int32_t length, std::string_view bytes,
                                        const std::vector<Colour>& colours) {
    // Taken before the erase below, since undo needs these colours back.
    std::vector<Colour> replaced = colours_.Range(start, length);
    bytes_.Erase(start, length);
    bytes_.Insert(start, bytes);
    colours_.Erase(start, length);
    // Runs of one colour go in as one insert each: a paste is one run.
    for (std::size_t i = 0; i < colours.size();) {
        // With start 10 and colours {5, 5, 7}, this inserts two of 5 at 10, then one of 7 at 12.
        // There must be one colour per byte, or colours and text fall out of step.
        std::size_t j = i + 1;
        while (j < colours.size() && colours[j] == colours[i])
            ++j;
        colours_.Insert(start + std::int32_t(i), std::int32_t(j - i), colours[i]);
        i = j;
    }
    // The bytes are already in place, so the neighbours passed are those of the new text: an edit
    // can join or split a CR LF at either seam. '\0' stands for a missing neighbour at the text's
    // start or end.
    const std::int32_t end = start + std::int32_t(bytes.size());
    lines_.Edited(start, length, bytes, start > 0 ? bytes_.At(start - 1) : '\0',
                  end < bytes_.Size() ? bytes_.At(end) : '\0');
    return replaced;
}

void ScriptText::Edit(std::int32_t start, std::int32_t length, std::string_view bytes, Colour colour,
                      EditKind kind) {
    UndoEdit edit;
    edit.start = start;
    // Must be read before Replace, which erases these bytes and hands back only their colours.
    edit.removed = bytes_.Range(start, length);
    edit.added = std::string(bytes);
    edit.removedColours = Replace(start, length, bytes, std::vector<Colour>(bytes.size(), colour));
    history_.Record(std::move(edit), kind);
}

std::int32_t ScriptText::UndoRedo(bool redo, std::vector<Made>& edits) {
    const UndoHistory::Replace replace = [&](std::int32_t start, std::int32_t length,
                                             const std::string& bytes, const std::vector<Colour>& colours) {
        // Calls Replace rather than Edit, so replaying a step does not record another.
        edits.push_back({start, length, std::int32_t(bytes.size())});
        return Replace(start, length, bytes, colours);
    };
    return redo ? history_.Redo(replace) : history_.Undo(replace);
}

} // namespace qm
