// Compile This and All, Open UO Client and Server, Configuration and Info, the toolbar and the context menu.
#include "mainwindow/BuildCommands.h"

#include "base/CompilerColumns.h"
#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "editor/POLSyntax.h"
#include "platform/FileIO.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "tools/ShellControl.h"

namespace qm {

namespace {

void Run(const std::function<void()>& command) {
    if (command) command();
}

} // namespace

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::int32_t CaretAt(std::string_view text, std::int32_t line, std::int32_t column) {
    std::size_t start = 0;
    for (std::int32_t l = 1; l < line; ++l) {
        const std::size_t br = text.find("\r\n", start);
        if (br == std::string_view::npos) break;
        start = br + 2;
    }
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    return static_cast<std::int32_t>(start + CompilerColumnOffset(text.substr(start, end - start), column));
}

const std::vector<std::string>& BuildCommands::CompileAllArgs() {
    static const std::vector<std::string> args = {"-A", "-b"};
    return args;
}

BuildCommands::BuildCommands(FileManagment& store, MultiTab& tabs, POLSyntax& editor, ShellCommands& shell)
    : store_(store), tabs_(tabs), editor_(editor), shell_(&shell) {}

ToolPaths BuildCommands::TrimmedPaths() const {
    ToolPaths paths = Paths ? Paths() : ToolPaths{};
    return {TrimBlanks(paths.compilerPath), TrimBlanks(paths.serverPath), TrimBlanks(paths.clientPath)};
}

void BuildCommands::CompileThis() {
    if (store_.max() == 0) return;
    savingToCompile_ = true;
    try {
        Run(FileSave);
    } catch (...) {
        savingToCompile_ = false;
        throw;
    }
    savingToCompile_ = false;
    // The save may have been cancelled at its dialog or failed: the document's
    // path is then still empty, and the compile gets an empty argument.
    const std::int32_t pos = tabs_.GetTab();
    const bool shown = pos > 0 && pos <= store_.max();
    const std::string path = shown ? store_.LoadPathFile(pos) : std::string();
    // A save that failed left the edits unsaved: compiling the file on disk
    // would compile an older text than the one the user sees.
    if (!path.empty() && store_.Changed(pos)) return;
    shell_->Compile(TrimmedPaths().compilerPath, std::vector<std::string>{path});
}

void BuildCommands::CompileSaved(const std::string& path) {
    if (savingToCompile_ || path.size() < 4) return;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (extension != ".src") return;
    shell_->Compile(TrimmedPaths().compilerPath, std::vector<std::string>{path});
}

void BuildCommands::CompileAll() {
    shell_->Compile(TrimmedPaths().compilerPath, CompileAllArgs());
}

void BuildCommands::OpenUOClient() {
    const std::string client = TrimmedPaths().clientPath;
    // Either separator where the system takes both: a file dialog writes "/".
    const std::size_t last = client.find_last_of(platform::PathSeparators());
    if (client.empty() || last == std::string::npos) return;
    shell_->ShellBat(client.substr(last + 1), client.substr(0, last + 1));
}

void BuildCommands::OpenServer() {
    const std::string server = TrimmedPaths().serverPath;
    const std::size_t last = server.find_last_of(platform::PathSeparators());
    const std::string folder = last == std::string::npos ? std::string() : server.substr(0, last + 1);
    // Always the server program of that folder, whatever file the setting names.
    shell_->ShellBat(platform::ServerProgramName, folder);
}

void BuildCommands::OptionsConfiguration() {
    Run(ShowConfiguration);
}

void BuildCommands::HelpInfo() {
    Run(ShowInfo);
}

void BuildCommands::ButtomClick(std::int16_t& Index) {
    const std::function<void()> commands[] = {
        FileNew,
        FileOpen,
        FileSave,
        EditCopy,
        EditCut,
        EditPaste,
        [this] { CompileThis(); },
        [this] { OpenServer(); },
        [this] { OpenUOClient(); },
        [this] { OptionsConfiguration(); },
    };
    if (Index < 0 || Index >= static_cast<std::int16_t>(std::size(commands))) return;
    Run(commands[Index]);
}

void BuildCommands::TextBoxMenuAddFunction() {
    const std::string name = editor_.SelText();
    if (name.size() < 4) return;
    if (ShowFunctionPage) ShowFunctionPage(name);
}

void BuildCommands::TextBoxMenuCut() {
    Run(EditCut);
}

void BuildCommands::TextBoxMenuCopy() {
    Run(EditCopy);
}

void BuildCommands::TextBoxMenuPaste() {
    Run(EditPaste);
}

} // namespace qm
