// The caret's line as the editor's box counts lines, and the include under it resolved and opened.
#include "mainwindow/ScriptNavigation.h"

#include "completion/ScriptNames.h"
#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "editor/POLSyntax.h"
#include "workspace/PathText.h"

#include <algorithm>

namespace qm {

// Moves the caret between places in the scripts: to a line, into the file an include names, to a
// declaration and back. Show is the shared step: it opens a path through the open_ callback when
// another document is shown, then sets the caret by offset. GoToDefinition pushes the place it
// left onto history_ once the jump has succeeded, and GoBack pops it again. Tab 0 means that no
// document is shown.
ScriptNavigation::ScriptNavigation(POLSyntax& editor, FileManagment& store, MultiTab& tabs,
                                   Workspace& workspace, std::function<void(const std::string&)> open,
                                   std::function<void(const std::string&)> report)
    : editor_(editor), store_(store), tabs_(tabs), workspace_(workspace), open_(std::move(open)),
      report_(std::move(report)) {}

std::int32_t ScriptNavigation::CaretLine() const {
    return editor_.CaretLine();
}

std::int32_t ScriptNavigation::LineCount() const {
    return editor_.LineCount();
}

void ScriptNavigation::GoToLine(std::int32_t line) {
    editor_.GoToLine(line);
}

void ScriptNavigation::OpenInclude() {
    const std::int32_t shown = tabs_.GetTab();
    if (shown == 0) return;
    const RichTextBox& box = editor_.RTB();
    const std::int32_t start = box.LineStartOf(box.SelStart());
    const std::optional<ScriptReference> ref =
        ReferenceOnLine(box.TextRange(start, box.LineEndOf(start) - start));
    if (!ref) {
        report_("No include or use line at the caret");
        return;
    }
    const Resolution found = workspace_.Resolve(*ref, store_.LoadPathFile(shown));
    if (found)
        open_(found.path);
    else
        report_(found.why);
}

std::string ScriptNavigation::ShownScriptPath() const {
    const std::int32_t shown = tabs_.GetTab();
    return shown == 0 ? std::string() : store_.LoadPathFile(shown);
}

bool ScriptNavigation::Show(const std::string& path, std::int32_t pos) {
    // An empty path stands for the shown document, which also covers a script never saved. Both
    // sides are normalised, so two spellings of one path do not cause another open.
    if (!path.empty() && NormalPath(path) != NormalPath(ShownScriptPath())) {
        open_(path);
        // open_ returns nothing, so success is read from the document shown afterwards; without
        // this the caret would move in the wrong script.
        if (NormalPath(ShownScriptPath()) != NormalPath(path)) return false; // the open said why
    }
    // A place off the screen is shown in the middle of the view.
    RichTextBox& box = editor_.RTB();
    // A remembered offset can lie past the end once text has been deleted.
    const std::int32_t at = std::clamp(pos, 0, box.TextLength());
    // Offsets count from 0, lines and columns from 1: offset 12 in a line that starts at 10 is
    // column 3.
    editor_.GoToLine(box.LineIndexOf(at) + 1, at - box.LineStartOf(at) + 1);
    return true;
}

void ScriptNavigation::GoToDefinition(std::int32_t pos) {
    if (tabs_.GetTab() == 0) return;
    RichTextBox& box = editor_.RTB();
    const WordSpan word = WordAround(box, pos);
    if (word.text.empty() || (word.text[0] >= '0' && word.text[0] <= '9')) {
        report_("No name at the caret");
        return;
    }
    const std::shared_ptr<const ScriptWorld> world = World ? World() : nullptr;
    const ScriptWorld::Found found = world ? world->Find(word.text, word.start) : ScriptWorld::Found{};
    if (!found.declaration) {
        report_("No declaration of " + word.text + " found in this script, its includes or its modules");
        return;
    }
    // Taken before Show, which changes both the shown path and the selection.
    const Place left{ShownScriptPath(), box.SelStart()};
    const bool here = found.path == world->Path();
    if (here) {
        Show({}, found.declaration->offset);
    } else {
        if (!Show(found.path, 0)) return;
        editor_.GoToLine(found.declaration->line, found.declaration->column);
    }
    history_.push_back(left);
    // The newest is at the back, so the 33rd place pushes out the oldest at the front.
    if (history_.size() > HistoryDepth) history_.erase(history_.begin());
    report_(std::string(found.declaration->KindName()) + " " + found.declaration->name + ": " +
            (here && found.path.empty() ? std::string("this script") : found.path) + ", line " +
            std::to_string(found.declaration->line));
}

void ScriptNavigation::GoBack() {
    if (history_.empty()) {
        report_("No place to go back to");
        return;
    }
    const Place place = history_.back();
    // Popped before Show, so a place whose file no longer opens is dropped and cannot block the
    // older ones.
    history_.pop_back();
    Show(place.path, place.caret);
}

} // namespace qm
