// Compile This and All, Open UO Client and Server, Configuration and Info, the toolbar and the context menu.
#include "mainwindow/BuildCommands.h"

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

// The length of the UTF-8 sequence that starts at `at`, or 0 where none starts
// (a stray byte, a cut or an overlong sequence, a surrogate, past U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// Whether the text is UTF-8 with at least one character beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view text) {
    bool beyond = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) return false;
        beyond = beyond || length > 1;
        i += length;
    }
    return beyond;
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
    const std::size_t before = std::size_t(column > 0 ? column - 1 : 0);
    const std::string_view row = text.substr(start, end - start);
    if (IsUtf8BeyondAscii(row)) {
        // The compiler counts a UTF-8 line's columns in characters, not bytes.
        std::size_t at = 0;
        for (std::size_t n = 0; n < before && at < row.size(); ++n)
            at += Utf8Length(row, at);
        return static_cast<std::int32_t>(start + at);
    }
    const std::size_t wanted = start + before;
    return static_cast<std::int32_t>(wanted < end ? wanted : end);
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
    Run(FileSave);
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
