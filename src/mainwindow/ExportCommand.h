// The command-line export: `--export-html SCRIPT [OUT]`, `--export-rtf SCRIPT [OUT]`, `--functions FILE`.
#pragma once

#include "mainwindow/ScriptExport.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class FileSystem;

struct ExportRequest {
    enum class Format { Html, Rtf } format = Format::Html;
    std::string script;
    std::optional<std::string> out;       // standard output when absent
    std::optional<std::string> functions; // else "Functions.lst" in the program folder
    bool compilerColouring = false;       // `--colouring compiler`; `classic` is the default
};

struct ExportParse {
    bool isOption = false;                // false: the arguments are a file to open
    std::optional<ExportRequest> request; // set when isOption and the options are valid
    std::string error;                    // one line, when isOption and they are not
};

// Only a first argument starting with "--" makes the line an option line; any
// such word that is not an export option is an error, never a file name.
ExportParse ParseExportCommand(const std::vector<std::string>& args);

// What running an export needs from outside.
struct ExportIo {
    // The whole file, or nullopt with error set when it cannot be read.
    std::function<std::optional<std::string>(const std::string& path, std::string& error)> readFile;
    // Returns "" or the error.
    std::function<std::string(const std::string& path, const std::string& bytes)> writeFile;
    // Returns "" or the error.
    std::function<std::string(const std::string& bytes)> writeStdout;
    std::function<void(const std::string& line)> writeStderr;
    std::string configPath;    // Config.cfg in the program folder
    std::string functionsPath; // Functions.lst in the program folder
};

// The colours of the settings file `Config.cfg` (the editor's defaults when there
// is none, or it is shorter than one record) and the function names of the
// catalogue `Functions.lst` (none without one), as an export colours with them.
ExportSettings ExportSettingsFrom(const std::optional<std::string>& configBytes,
                                  const std::optional<std::string>& functionsBytes);

// Writes all of bytes to stream and flushes it: "" when every byte went out,
// else one line naming `name` and the reason. A page cut off by a full disk or
// a closed pipe is a failure, however much of it was written.
std::string WriteAll(std::FILE* stream, const std::string& bytes, const std::string& name);

// Reading and writing through `fileSystem` (which must outlive the result); the
// other members are left for the caller.
ExportIo ExportIoOn(FileSystem& fileSystem);

// The one export of both the window and the command line: `fileBytes` (a script
// as its file holds it, titled `title`) coloured with the colours of the
// settings file and the function names of the catalogue (`functions`, else
// io.functionsPath), written to `out`, or to standard output without one.
// Returns "" or the error, which names the file; a catalogue that cannot be
// read is an error only when it was asked for by name.
std::string WriteExport(ExportRequest::Format format, std::string_view fileBytes, const std::string& title,
                        const std::optional<std::string>& out, const std::optional<std::string>& functions,
                        const ExportIo& io, bool compilerColouring = false);

// Runs the request; returns the exit status (0 on success, 1 with one line on
// stderr for an unreadable script or function list, or an output
// that could not be written, standard output included).
int RunExport(const ExportRequest& request, const ExportIo& io);

} // namespace qm
