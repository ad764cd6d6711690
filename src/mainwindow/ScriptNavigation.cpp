// The caret's line found in the editor's CR LF text, and the include under it resolved and opened.
#include "mainwindow/ScriptNavigation.h"

#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "editor/POLSyntax.h"
#include "mainwindow/GoToLine.h"

#include <algorithm>
#include <exception>

namespace qm {

ScriptNavigation::ScriptNavigation(POLSyntax& editor, FileManagment& store, MultiTab& tabs, FileSystem& fs,
                                   Folders& folders, std::function<void(const std::string&)> open,
                                   std::function<void(const std::string&)> report)
    : editor_(editor), store_(store), tabs_(tabs), fs_(fs), finder_(fs, folders), open_(std::move(open)),
      report_(std::move(report)) {}

// Counts the lines in the text up to the caret. The position is held between 0 and the text's
// length so that substr never starts or ends outside it.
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

// Reads the file again on each call, so a changed compiler path counts at the next include. The
// cut keeps the separator: where "/" is one, "/pol/bin/ecompile" leads to "/pol/bin/ecompile.cfg".
CompilerFolders ScriptNavigation::ReadCompilerFolders() {
    const std::string compiler = CompilerPath ? CompilerPath() : std::string();
    const std::size_t slash = compiler.find_last_of(fs_.Separators());
    if (compiler.empty() || slash == std::string::npos) return {};
    try {
        return ParseEcompileCfg(fs_.Read(compiler.substr(0, slash + 1) + "ecompile.cfg"));
    } catch (const std::exception&) {
        // No ecompile.cfg: the names beside the script are still found.
        return {};
    }
}

void ScriptNavigation::OpenInclude() {
    // Tab 0 stands for no document, so there is no path to resolve a name against.
    const std::int32_t shown = tabs_.GetTab();
    if (shown == 0) return;
    const std::string text = editor_.Text();
    const std::int32_t start = LineStartPosition(text, CaretLine());
    // Stopping at either CR or LF hands ReferenceOnLine the line without its break; the last line
    // ends with the text.
    std::size_t end = static_cast<std::size_t>(start);
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    const std::optional<ScriptReference> ref =
        ReferenceOnLine(std::string_view(text).substr(static_cast<std::size_t>(start), end - start));
    if (!ref) {
        report_("No include or use line at the caret");
        return;
    }
    // Finding and opening share one try, so a standard exception from either ends as text in the
    // status panel and not in the caller.
    try {
        const std::string path = finder_.Find(*ref, store_.LoadPathFile(shown), ReadCompilerFolders());
        open_(path);
    } catch (const std::exception& e) {
        report_(e.what());
    }
}

} // namespace qm
