/*
 * Parses the export command line, renders the script in memory and writes the result.
 * ParseExportCommand yields an ExportRequest; RunExport reads its script and hands the bytes to
 * WriteExport, which reads colours and function names, renders HTML or RTF and writes it out.
 * Errors travel between them as strings, empty meaning success, and only RunExport turns them into
 * a stderr line and an exit status. All input and output goes through the ExportIo callbacks;
 * ExportIoOn fills just the two file ones, so the caller must set the rest before an export runs.
 */
#include "mainwindow/ExportCommand.h"

#include "mainwindow/ScriptExport.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "settings/Catalogue.h"
#include "settings/ConfigRecord.h"

#include <cerrno>
#include <cstring>

namespace qm {

// Walks the words once, with i stepping over each value an option takes. Every error returns with
// request still unset, so a caller never sees a half-filled one. A repeated --colouring or
// --functions replaces the earlier value.
ExportParse ParseExportCommand(const std::vector<std::string>& args) {
    ExportParse p;
    if (args.empty() || args[0].rfind("--", 0) != 0) return p;
    p.isOption = true;
    ExportRequest r;
    bool haveFormat = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--export-html" || a == "--export-rtf") {
            if (haveFormat) {
                p.error = "only one of --export-html and --export-rtf may be given";
                return p;
            }
            haveFormat = true;
            r.format = a == "--export-html" ? ExportRequest::Format::Html : ExportRequest::Format::Rtf;
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                p.error = a + " needs a script file";
                return p;
            }
            r.script = args[++i];
            // The output file is only ever the word right after the script. For "--export-html
            // a.src b.html --functions f.lst", a.src and b.html are taken here and the loop
            // resumes at --functions; a further bare word would be an unexpected argument.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) r.out = args[++i];
        } else if (a == "--colouring") {
            if (i + 1 >= args.size() || (args[i + 1] != "classic" && args[i + 1] != "compiler")) {
                p.error = "--colouring takes classic or compiler";
                return p;
            }
            r.compilerColouring = args[++i] == "compiler";
        } else if (a == "--functions") {
            if (i + 1 >= args.size()) {
                p.error = "--functions needs a file";
                return p;
            }
            r.functions = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            p.error = "unknown option: " + a;
            return p;
        } else {
            p.error = "unexpected argument: " + a;
            return p;
        }
    }
    if (!haveFormat) {
        p.error = "--functions and --colouring go with --export-html or --export-rtf";
        return p;
    }
    p.request = std::move(r);
    return p;
}

ExportSettings ExportSettingsFrom(const std::optional<std::string>& configBytes,
                                  const std::optional<std::string>& functionsBytes) {
    ExportSettings settings;
    if (configBytes && ConfigRecordCount(std::int64_t(configBytes->size())) > 0)
        settings.colours = ColoursOfRecord(ParseConfig(*configBytes).Colors);
    if (functionsBytes)
        settings.functionNames = BuildCatalogueTexts(ReadCatalogueLines(*functionsBytes)).names;
    return settings;
}

std::string WriteAll(std::FILE* stream, const std::string& bytes, const std::string& name) {
    // Cleared so that a code read below comes from these calls. The C library need not set errno
    // on a failed write, hence the fallback text.
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stream);
    // Most of a short page sits in the stream's buffer until the flush, which is
    // where a full disk shows.
    const bool flushed = std::fflush(stream) == 0;
    if (written == bytes.size() && flushed && !std::ferror(stream)) return {};
    // Read before any string is built, since an allocation may change errno.
    const int code = errno;
    return name + ": " + (code != 0 ? std::strerror(code) : "the output could not be written");
}

// Both callbacks turn a FileError into its text; any other exception passes through to the caller.
ExportIo ExportIoOn(FileSystem& fileSystem) {
    ExportIo io;
    io.readFile = [&fileSystem](const std::string& path, std::string& error) -> std::optional<std::string> {
        try {
            return fileSystem.Read(path);
        } catch (const FileError& e) {
            error = e.what();
            return std::nullopt;
        }
    };
    io.writeFile = [&fileSystem](const std::string& path, const std::string& bytes) -> std::string {
        try {
            fileSystem.WriteSafely(path, bytes);
            return "";
        } catch (const FileError& e) {
            return e.what();
        }
    };
    return io;
}

std::string WriteExport(ExportRequest::Format format, std::string_view fileBytes, const std::string& title,
                        const std::optional<std::string>& out, const std::optional<std::string>& functions,
                        const ExportIo& io, bool compilerColouring) {
    // The settings file is optional: without it the editor's default colours apply.
    std::string error;
    // A failure here is ignored. The error returned below belongs to the catalogue, because the
    // second read sets it again when it fails.
    const std::optional<std::string> config = io.readFile(io.configPath, error);
    const std::optional<std::string> list = io.readFile(functions.value_or(io.functionsPath), error);
    if (!list && functions) return error;
    ExportSettings settings = ExportSettingsFrom(config, list);
    settings.compilerColouring = compilerColouring;

    // The output is complete before anything is written, so a failed catalogue read leaves an
    // existing output file untouched.
    const std::string bytes = format == ExportRequest::Format::Html ? ExportHtml(fileBytes, settings, title)
                                                                    : ExportRtf(fileBytes, settings);
    if (!out) return io.writeStdout(bytes);
    return io.writeFile(*out, bytes);
}

int RunExport(const ExportRequest& request, const ExportIo& io) {
    std::string error;
    const std::optional<std::string> script = io.readFile(request.script, error);
    if (!script) {
        io.writeStderr("quillmark: " + error);
        return 1;
    }
    std::string title = request.script;
    // Both separators count: "src/a\b.src" gives the title "b.src", and a bare name stays whole.
    if (const std::size_t cut = title.find_last_of("/\\"); cut != std::string::npos)
        title = title.substr(cut + 1);
    error = WriteExport(request.format, *script, title, request.out, request.functions, io,
                        request.compilerColouring);
    if (!error.empty()) {
        io.writeStderr("quillmark: " + error);
        return 1;
    }
    return 0;
}

} // namespace qm
