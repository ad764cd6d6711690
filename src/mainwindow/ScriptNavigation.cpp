// The caret's line found in the editor's CR LF text, and the include under it resolved and opened.
#include "mainwindow/ScriptNavigation.h"

#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "editor/POLSyntax.h"
#include "mainwindow/GoToLine.h"

#include <algorithm>

namespace qm {

ScriptNavigation::ScriptNavigation(POLSyntax& editor, FileManagment& store, MultiTab& tabs,
                                   Workspace& workspace, std::function<void(const std::string&)> open,
                                   std::function<void(const std::string&)> report)
    : editor_(editor), store_(store), tabs_(tabs), workspace_(workspace), open_(std::move(open)),
      report_(std::move(report)) {}

std::int32_t ScriptNavigation::CaretLine() const {
    const std::string text = editor_.Text();
    const auto caret = static_cast<std::size_t>(std::max(0, editor_.RTB().SelStart()));
    return qm::LineCount(std::string_view(text).substr(0, std::min(caret, text.size())));
}

std::int32_t ScriptNavigation::LineCount() const {
    return qm::LineCount(editor_.Text());
}

void ScriptNavigation::GoToLine(std::int32_t line) {
    editor_.SetPosition(LineStartPosition(editor_.Text(), line));
}

void ScriptNavigation::OpenInclude() {
    const std::int32_t shown = tabs_.GetTab();
    if (shown == 0) return;
    const std::string text = editor_.Text();
    const std::int32_t start = LineStartPosition(text, CaretLine());
    std::size_t end = static_cast<std::size_t>(start);
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    const std::optional<ScriptReference> ref =
        ReferenceOnLine(std::string_view(text).substr(static_cast<std::size_t>(start), end - start));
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
