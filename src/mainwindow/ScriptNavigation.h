// Search > Go to Line and Open Include: moving the caret to a line, opening the file a line names.
#pragma once

#include "workspace/Workspace.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qm {

class FileManagment;
class MultiTab;
class POLSyntax;

class ScriptNavigation {
public:
    // All must outlive this object. `open` opens a path through the store;
    // `report` writes a sentence into status panel 1.
    // The workspace resolves names as the compiler set in it does.
    ScriptNavigation(POLSyntax& editor, FileManagment& store, MultiTab& tabs, Workspace& workspace,
                     std::function<void(const std::string& path)> open,
                     std::function<void(const std::string& text)> report);

    // The caret's line (1-based) and the script's line count, for the prompt.
    std::int32_t CaretLine() const;
    std::int32_t LineCount() const;
    // The caret goes to the start of `line` (a line past the end: the last one;
    // 0 and below: the first), lines counted as the editor's box counts them.
    void GoToLine(std::int32_t line);

    // Opens the file the include or use line under the caret names; says why not in
    // status panel 1.
    void OpenInclude();

private:
    POLSyntax& editor_;
    FileManagment& store_;
    MultiTab& tabs_;
    Workspace& workspace_;
    std::function<void(const std::string&)> open_;
    std::function<void(const std::string&)> report_;
};

} // namespace qm
