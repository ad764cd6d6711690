// The export options of the command line.
#include "mainwindow/ExportCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using Args = std::vector<std::string>;

// Stands in for the file system and the two standard streams, so a run of RunExport touches
// nothing real. Reads come from `files`; whatever the run writes piles up in `written`, `out` and
// `err`, and stays there across several runs on one object.
struct FakeIo {
    std::map<std::string, std::string> files;
    std::string out, err;
    std::map<std::string, std::string> written;
    bool stdoutFull = false;

    // The lambdas capture `this`, so the FakeIo has to outlive each ExportIo it hands out and must
    // not be moved meanwhile.
    qm::ExportIo Io() {
        qm::ExportIo io;
        // The return type is spelled out because the two returns, a string and nullopt, would not
        // deduce to one type.
        io.readFile = [this](const std::string& p, std::string& e) -> std::optional<std::string> {
            if (auto it = files.find(p); it != files.end()) return it->second;
            e = p + ": No such file or directory";
            return std::nullopt;
        };
        io.writeFile = [this](const std::string& p, const std::string& b) {
            // rfind with position 0 can match only at the start, so this is a prefix test: paths
            // under /ro/ refuse the write. An empty string reports success.
            if (p.rfind("/ro/", 0) == 0) return p + ": Permission denied";
            written[p] = b;
            return std::string();
        };
        io.writeStdout = [this](const std::string& b) {
            if (stdoutFull) return std::string("standard output: No space left on device");
            out += b;
            return std::string();
        };
        // One newline is added per call, which lets a test count messages by counting newlines.
        io.writeStderr = [this](const std::string& l) { err += l + "\n"; };
        io.configPath = "/prog/Config.cfg";
        io.functionsPath = "/prog/Functions.lst";
        return io;
    }
};

} // namespace

// isOption tells an attempted option from a plain script name or no arguments; valid tells whether
// a request came out of it. A lone --functions or --colouring is therefore an option without a
// request, since neither names an export.
TEST(ExportCommand, ParsesTheOptionsAndRejectsEverythingElse) {
    struct Case {
        Args args;
        bool isOption;
        bool valid;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"my script.src"}, false, false},
        {{"--export-html", "a.src"}, true, true},
        {{"--export-rtf", "a.src", "a.rtf"}, true, true},
        {{"--functions", "f.lst", "--export-html", "a.src", "a.html"}, true, true},
        {{"--export-html", "a.src", "--functions", "f.lst"}, true, true},
        {{"--export-html"}, true, false},
        {{"--export-html", "a.src", "a.html", "extra"}, true, false},
        {{"--functions", "f.lst"}, true, false},
        {{"--help"}, true, false},
        {{"--export-pdf", "a.src"}, true, false},
        {{"--export-html", "a.src", "--export-rtf", "b.src"}, true, false},
        {{"--export-html", "a.src", "--colouring", "compiler"}, true, true},
        {{"--colouring", "classic", "--export-rtf", "a.src"}, true, true},
        {{"--export-html", "a.src", "--colouring"}, true, false},
        {{"--export-html", "a.src", "--colouring", "fancy"}, true, false},
        {{"--colouring", "compiler"}, true, false},
    };
    for (const Case& c : cases) {
        const qm::ExportParse p = qm::ParseExportCommand(c.args);
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(p.isOption, c.isOption) << joined;
        EXPECT_EQ(p.request.has_value(), c.valid) << joined;
        // A rejected option has to carry a message, and one without a line break, so that it stays
        // a single line when printed.
        if (c.isOption && !c.valid) {
            EXPECT_FALSE(p.error.empty()) << joined;
            EXPECT_EQ(p.error.find('\n'), std::string::npos) << joined;
        }
    }
    // The options before the export must not shift its operands: a.src is still the script and
    // o.rtf the output.
    const qm::ExportParse p =
        qm::ParseExportCommand({"--functions", "f.lst", "--export-rtf", "a.src", "o.rtf"});
    ASSERT_TRUE(p.request);
    EXPECT_EQ(p.request->format, qm::ExportRequest::Format::Rtf);
    EXPECT_EQ(p.request->script, "a.src");
    EXPECT_EQ(p.request->out, "o.rtf");
    EXPECT_EQ(p.request->functions, "f.lst");
}

// The request keeps its default format, which the doctype check shows to be HTML. No Config.cfg is
// supplied, and the run still returns 0 with nothing on standard error.
TEST(ExportCommand, WritesToStdoutOrTheOutputFile) {
    FakeIo f;
    f.files["a.src"] = "Print(1);\n";
    f.files["/prog/Functions.lst"] = "Print(x as Integer)\r\n";
    qm::ExportRequest r;
    r.script = "a.src";
    ASSERT_EQ(qm::RunExport(r, f.Io()), 0);
    EXPECT_NE(f.out.find("<span style=\"color:#008080\">Print</span>"), std::string::npos) << f.out;
    EXPECT_EQ(f.err, "");

    r.out = "a.html";
    ASSERT_EQ(qm::RunExport(r, f.Io()), 0);
    // The doctype is 15 characters long. Had nothing been written, operator[] would yield an empty
    // string and the comparison would fail without throwing.
    EXPECT_EQ(f.written["a.html"].substr(0, 15), "<!DOCTYPE html>");
}

TEST(ExportCommand, TheColouringChoiceReachesThePage) {
    FakeIo f;
    // If quotes were paired without regard to the comment, the one before hi would run on to the
    // one before s and swallow the := between them.
    f.files["a.src"] = "// say \"hi\nx := \"s\";\n";
    qm::ExportParse classic = qm::ParseExportCommand({"--export-html", "a.src"});
    qm::ExportParse compiler = qm::ParseExportCommand({"--export-html", "a.src", "--colouring", "compiler"});
    ASSERT_TRUE(classic.request && compiler.request);
    EXPECT_FALSE(classic.request->compilerColouring);
    ASSERT_EQ(qm::RunExport(*classic.request, f.Io()), 0);
    const std::string classicPage = f.out;
    // writeStdout appends, so without this the second page would follow the first in the same
    // string.
    f.out.clear();
    ASSERT_EQ(qm::RunExport(*compiler.request, f.Io()), 0);
    // Read as the compiler does, the comment's quote opens no string: the
    // assignment's operators keep their colour (red) and the string its own.
    EXPECT_NE(f.out.find("<span style=\"color:#ff0000\">:="), std::string::npos) << f.out;
    EXPECT_EQ(classicPage.find("<span style=\"color:#ff0000\">:="), std::string::npos) << classicPage;
}

TEST(ExportCommand, FunctionListAndSettingsFromTheirFiles) {
    FakeIo f;
    f.files["a.src"] = "Print(1); Move(2);\n";
    f.files["/prog/Functions.lst"] = "Print(\r\n";
    f.files["mine.lst"] = "Move(\r\n";
    std::string config(428, ' ');
    // The explicit lengths keep the zero bytes, at which a plain literal would end. Each
    // replacement is as long as what it replaces, so the settings stay 428 bytes. A colour is
    // stored red first: 11 22 33 00 becomes #112233.
    config.replace(400, 8, std::string("\x01\x02\x03\x00\x04\x05\x06\x00", 8)); // operators, reserved
    config.replace(408, 4, std::string("\x11\x22\x33\x00", 4));                 // functions
    f.files["/prog/Config.cfg"] = config;
    qm::ExportRequest r;
    r.script = "a.src";
    // A list named in the request takes the place of the default one, so Move gets the function
    // colour and Print does not.
    r.functions = "mine.lst";
    ASSERT_EQ(qm::RunExport(r, f.Io()), 0);
    EXPECT_NE(f.out.find("<span style=\"color:#112233\">Move</span>"), std::string::npos) << f.out;
    EXPECT_EQ(f.out.find("color:#112233\">Print"), std::string::npos); // the default list is not read
    EXPECT_NE(f.out.find("<span style=\"color:#010203\">("), std::string::npos);
}

// The third initializer is the output and the fourth the function list. A list that was asked for
// by name must exist, whereas the colouring test above succeeds without the default one.
TEST(ExportCommand, FailuresGiveOneLineAndANonZeroStatus) {
    const std::pair<const char*, qm::ExportRequest> cases[] = {
        {"missing script", {qm::ExportRequest::Format::Html, "nope.src", std::nullopt, std::nullopt}},
        {"missing function list", {qm::ExportRequest::Format::Html, "a.src", std::nullopt, "nope.lst"}},
        {"unwritable output", {qm::ExportRequest::Format::Rtf, "a.src", "/ro/a.rtf", std::nullopt}},
    };
    for (const auto& [what, r] : cases) {
        // A fresh object for each case, so messages from an earlier failure do not enter the
        // count.
        FakeIo f;
        f.files["a.src"] = "x";
        EXPECT_NE(qm::RunExport(r, f.Io()), 0) << what;
        EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << what << ": " << f.err;
        EXPECT_EQ(f.out, "") << what;
    }
}

// The error text from writeStdout is passed on behind the program's name, and the status is
// exactly 1.
TEST(ExportCommand, AStandardOutputThatCannotTakeThePageFails) {
    FakeIo f;
    f.files["a.src"] = "x";
    f.stdoutFull = true;
    const qm::ExportRequest r{qm::ExportRequest::Format::Html, "a.src", std::nullopt, std::nullopt};
    EXPECT_EQ(qm::RunExport(r, f.Io()), 1);
    EXPECT_EQ(f.err, "quillmark: standard output: No space left on device\n");
}

TEST(ExportCommand, WriteAllChecksEveryWriteAndTheFlush) {
    // /dev/full takes nothing: a short page fails at the flush, a long one at the write.
    for (const std::size_t size : {std::size_t(10), std::size_t(1) << 20}) {
        std::FILE* full = std::fopen("/dev/full", "w");
        // GTEST_SKIP returns from the whole test, so the temporary file check below is skipped
        // too.
        if (!full) GTEST_SKIP() << "no /dev/full on this system";
        // The error must be known before fclose, so WriteAll has to flush by itself. Ten bytes fit
        // in the stream's buffer and look written until then; 1048576 do not.
        const std::string error = qm::WriteAll(full, std::string(size, 'x'), "standard output");
        std::fclose(full);
        EXPECT_EQ(error, "standard output: No space left on device") << size;
    }
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(qm::WriteAll(file, std::string(100000, 'y'), "out"), "");
    // The position shows that all the bytes went out and that WriteAll left the stream open for
    // its caller to close.
    EXPECT_EQ(std::ftell(file), 100000);
    std::fclose(file);
}
