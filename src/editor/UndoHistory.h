// The undo and redo steps of a text with a colour per character.
#pragma once

#include "base/Colour.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm {

// One replacement: `removed` (with its colours) at start gave way to `added`.
// addedColours are those the added text had when an undo took it out, for
// the redo that puts it back.
struct UndoEdit {
    std::int32_t start = 0;
    std::string removed;
    std::vector<Colour> removedColours;
    std::string added;
    std::vector<Colour> addedColours;
};

// How an edit joins the steps before it.
enum class EditKind {
    Command,  // a step of its own (a paste, an editing command, text set by code)
    Typing,   // extends a run of typing that ended where it begins
    Deleting, // extends a run of Backspace (ending where it begins) or Delete (at its start)
};

// Undo takes back a step, redo does it again. A step is a run of typing or of
// deleting, one command, or every edit between BeginStep and EndStep. The box
// makes each edit itself and records it here; undo and redo make theirs
// through the box's Replace, which returns the colours of what it replaced,
// so the text each edit took out comes back in the colours it had.
class UndoHistory {
public:
    // Replaces length characters from start with bytes in those colours; returns the colours replaced.
    using Replace =
        std::function<std::vector<Colour>(std::int32_t start, std::int32_t length, const std::string& bytes,
                                          const std::vector<Colour>& colours)>;

    void Record(UndoEdit edit, EditKind kind);
    // Edits recorded between these (they nest) are one step.
    void BeginStep();
    void EndStep();
    // The caret moved or the box lost the keys: the next key begins a new step.
    void EndRun() { runOpen_ = false; }

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ < steps_.size(); }
    // Steps an undo can take back, one after the other.
    std::size_t UndoSteps() const { return current_; }
    // Return where the caret goes: after the text the step put back (undo) or wrote (redo); -1 when there was
    // no step.
    std::int32_t Undo(const Replace& replace);
    std::int32_t Redo(const Replace& replace);
    void Clear();

    // The text as it is now is the saved one; AtSaved tells whether undo and redo came back to it.
    void MarkSaved() { saved_ = std::int64_t(current_); }
    bool AtSaved() const { return saved_ == std::int64_t(current_); }
    // No step is the saved text any more (the file is gone, or was saved from elsewhere).
    void DropSaved() { saved_ = -1; }

private:
    struct Step {
        std::vector<UndoEdit> edits;
        EditKind kind = EditKind::Command;
    };
    bool Joins(const UndoEdit& edit, EditKind kind) const;

    std::vector<Step> steps_;
    std::size_t current_ = 0; // steps_[0..current_) are done
    std::int64_t saved_ = 0;  // the step count of the saved text; -1 when no undo or redo reaches it
    int grouping_ = 0;
    bool groupStarted_ = false;
    bool runOpen_ = false;
};

} // namespace qm
