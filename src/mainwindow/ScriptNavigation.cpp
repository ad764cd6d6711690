// The caret's line as the editor's box counts lines, and the include under it resolved and opened.
#include "mainwindow/ScriptNavigation.h"

#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "editor/POLSyntax.h"

#include <algorithm>

namespace qm {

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

} // namespace qm
