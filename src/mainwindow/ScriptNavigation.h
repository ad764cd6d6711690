// Search > Go to Line and Open Include: moving the caret to a line, opening the file a line names.
#pragma once

#include "workspace/ScriptWorld.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // The path of the shown document; empty for none or one never saved.
    std::string ShownScriptPath() const;
    // The shown script's world as it is now.
    std::function<std::shared_ptr<const ScriptWorld>()> World;
    // Opens the file that declares the name at `pos` (a function, constant, global, local, or
    // a module's function in its .em file) at the declaration; says in status panel 1 when
    // there is none. The place left is kept for GoBack.
    void GoToDefinition(std::int32_t pos);
    // Back to where the last Go to Definition started.
    void GoBack();
    // The places GoBack goes to, the last first to go.
    static constexpr std::size_t HistoryDepth = 32;
    std::size_t HistorySize() const { return history_.size(); }

private:
    POLSyntax& editor_;
    FileManagment& store_;
    MultiTab& tabs_;
    Workspace& workspace_;
    // Shows `path` (nothing to open for the shown one) with the caret at `pos`.
    bool Show(const std::string& path, std::int32_t pos);

    struct Place {
        std::string path;
        std::int32_t caret = 0;
    };
    std::vector<Place> history_;
    std::function<void(const std::string&)> open_;
    std::function<void(const std::string&)> report_;
};

} // namespace qm
