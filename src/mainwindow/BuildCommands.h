// The build and run commands, the toolbar's clicks and the editor's context menu: thin commands that take a
// path from the settings and the current document, and hand them to ShellControl or to a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class FileManagment;
class MultiTab;
class POLSyntax;
class ShellCommands;

// The three program paths as the settings hold them; every use trims blanks.
struct ToolPaths {
    std::string compilerPath, serverPath, clientPath;
};

class BuildCommands {
public:
    // The compiler's own "compile all": the main scripts and the enabled
    // packages, going on after a script with errors (-b) so that every broken
    // script shows. Given no argument at all it prints its usage and compiles nothing.
    static const std::vector<std::string>& CompileAllArgs();

    BuildCommands(FileManagment& store, MultiTab& tabs, POLSyntax& editor, ShellCommands& shell);

    // Where the commands go; unset ones do nothing. FileSave is File > Save of the
    // document commands, run to its end (its own dialog and messages included).
    std::function<ToolPaths()> Paths;
    std::function<void()> FileNew, FileOpen, FileSave, EditCopy, EditCut, EditPaste;
    // The configuration dialog and the About box, shown not modal.
    std::function<void()> ShowConfiguration, ShowInfo;
    // The configuration dialog shown on its function page with `name` in its FunctionName box.
    std::function<void(const std::string& name)> ShowFunctionPage;

    // Saves the shown document, then compiles it; nothing when there is none,
    // and no compile when the save failed (its own message said why).
    void CompileThis();
    void CompileAll();
    // Compile on Save: the script just saved at `path` compiled as Compile This
    // compiles it; nothing for a file that is no ".src", or while Compile This
    // itself saves (it compiles right after).
    void CompileSaved(const std::string& path);
    void OpenUOClient();
    void OpenServer();
    void OptionsConfiguration();
    void HelpInfo();
    // The toolbar's OnClick: the command of button Index; any other index does nothing.
    void ButtomClick(std::int16_t& Index);
    // The context menu.
    void TextBoxMenuAddFunction();
    void TextBoxMenuCut();
    void TextBoxMenuCopy();
    void TextBoxMenuPaste();

    // The shell the commands call; tests put a recording one here.
    void SetShell(ShellCommands& shell) { shell_ = &shell; }

    // The settings' paths with blanks trimmed.
    ToolPaths TrimmedPaths() const;

private:
    FileManagment& store_;
    MultiTab& tabs_;
    POLSyntax& editor_;
    ShellCommands* shell_;
    bool savingToCompile_ = false;
};

// The caret position (0-based, a CR LF counting two) of 1-based `line` and
// `column` in a CR LF text, as a compiler message names a place; a line beyond
// the last is the last, a column beyond the line's end is its end. In a line
// that is UTF-8 (and more than ASCII) the column counts characters, as the
// compiler counts them; in any other line, bytes.
std::int32_t CaretAt(std::string_view text, std::int32_t line, std::int32_t column);

// Text with blanks taken from both ends, as every reader of a settings path takes it.
std::string TrimBlanks(std::string_view text);

} // namespace qm
