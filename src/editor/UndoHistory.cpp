// The undo and redo steps of a text with a colour per character.
#include "editor/UndoHistory.h"

namespace qm {

// Keeps the steps in one list, with current_ as the border between done and undone ones. Record
// adds an edit to the open group, merges it into the last step when Joins allows, or drops the
// undone steps and pushes a new one. Undo and Redo move the border and replay edits through the
// caller's function, storing the colours it returns for the opposite pass. Joins needs an open run
// and a last step of the same kind with a single edit; after "ab" typed at 10, the next typed edit
// must start at 12.
bool UndoHistory::Joins(const UndoEdit& edit, EditKind kind) const {
    if (kind == EditKind::Command || !runOpen_ || current_ == 0 || current_ != steps_.size()) return false;
    // The saved text must stay reachable: a step it ends with is closed.
    if (saved_ == std::int64_t(current_)) return false;
    const Step& last = steps_[current_ - 1];
    if (last.kind != kind || last.edits.size() != 1) return false;
    const UndoEdit& prev = last.edits.back();
    if (kind == EditKind::Typing) return edit.start == prev.start + std::int32_t(prev.added.size());
    // Deleting: Backspace ends where the run began, Delete stands where it began.
    if (!edit.added.empty() || !prev.added.empty()) return false;
    return edit.start + std::int32_t(edit.removed.size()) == prev.start || edit.start == prev.start;
}

void UndoHistory::Record(UndoEdit edit, EditKind kind) {
    // Grouped edits are kept apart and in order, even when they would join as typing.
    if (grouping_ > 0 && groupStarted_) {
        steps_.back().edits.push_back(std::move(edit));
        return;
    }
    if (grouping_ == 0 && Joins(edit, kind)) {
        UndoEdit& prev = steps_.back().edits.back();
        if (kind == EditKind::Typing) {
            prev.removed += edit.removed;
            prev.removedColours.insert(prev.removedColours.end(), edit.removedColours.begin(),
                                       edit.removedColours.end());
            prev.added += edit.added;
        } else if (edit.start < prev.start) { // Backspace
            // Backspace takes text from right to left, so it goes in front: removing c at 2, then
            // b at 1, leaves "bc" with start 1.
            prev.removed.insert(0, edit.removed);
            prev.removedColours.insert(prev.removedColours.begin(), edit.removedColours.begin(),
                                       edit.removedColours.end());
            prev.start = edit.start;
        } else { // Delete
            prev.removed += edit.removed;
            prev.removedColours.insert(prev.removedColours.end(), edit.removedColours.begin(),
                                       edit.removedColours.end());
        }
        return;
    }
    // A new step: what was undone can no longer be redone.
    steps_.resize(current_);
    // Without this, a save at 5 steps followed by undoing to 3 and making two new edits would pass
    // for the saved text.
    if (saved_ > std::int64_t(current_)) saved_ = -1;
    Step step;
    step.kind = grouping_ > 0 ? EditKind::Command : kind;
    step.edits.push_back(std::move(edit));
    steps_.push_back(std::move(step));
    current_ = steps_.size();
    if (grouping_ > 0) groupStarted_ = true;
    runOpen_ = kind != EditKind::Command && grouping_ == 0;
}

void UndoHistory::BeginStep() {
    // Only the outermost call resets this. The step itself is made by the first edit, so an empty
    // group leaves the history and its redo steps as they were.
    if (grouping_++ == 0) groupStarted_ = false;
    runOpen_ = false;
}

void UndoHistory::EndStep() {
    if (grouping_ > 0) --grouping_;
}

std::int32_t UndoHistory::Undo(const Replace& replace) {
    if (!CanUndo()) return -1;
    runOpen_ = false;
    Step& step = steps_[--current_];
    // Last edit first, because each position counts on the edits before it being in place. The
    // step is held by reference meanwhile, so `replace` must not record or clear.
    for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it)
        it->addedColours =
            replace(it->start, std::int32_t(it->added.size()), it->removed, it->removedColours);
    const UndoEdit& first = step.edits.front();
    return first.start + std::int32_t(first.removed.size());
}

std::int32_t UndoHistory::Redo(const Replace& replace) {
    if (!CanRedo()) return -1;
    runOpen_ = false;
    Step& step = steps_[current_++];
    for (UndoEdit& edit : step.edits) {
        std::vector<Colour> colours = edit.addedColours;
        // The colours must match the bytes in number; any that undo did not supply become 0.
        colours.resize(edit.added.size(), 0);
        edit.removedColours = replace(edit.start, std::int32_t(edit.removed.size()), edit.added, colours);
    }
    const UndoEdit& last = step.edits.back();
    return last.start + std::int32_t(last.added.size());
}

void UndoHistory::Clear() {
    steps_.clear();
    current_ = 0;
    // The emptied history counts as saved: AtSaved is true until the next recorded edit.
    saved_ = 0;
    runOpen_ = false;
}

} // namespace qm
