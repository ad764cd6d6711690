// The compiler's messages as it prints them, and the lines around them that only look like messages.
#include "tools/CompilerMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using Kind = CompilerMessage::Kind;

// Checks how single lines of compiler output are split into path, place, kind and text.
// ParseCompilerMessage handles lines with a row and column, ParseUnplacedMessage those that name a
// file or nothing before the kind. Both return an empty optional for lines that are no message,
// and the same row type describes the expected result for either, with 0 for a place that is not
// there.
struct MessageCase {
    std::string line;
    std::string path;
    int row, column;
    Kind kind;
    std::string text;
};

// Paths may hold colons of their own, so the split cannot be made at the first one:
// "C:\pol\scripts\x.src:12:1: error: x\r" gives the whole path, 12, 1 and "x" without the carriage
// return. In the last row the text repeats ":3: error: ", yet the place stays 7:2.
TEST(CompilerMessage, RealMessagesGiveTheirPlace) {
    const std::vector<MessageCase> cases = {
        {"/srv/pol/scripts/x.src:5:3: error: missing ';' at 'print'", "/srv/pol/scripts/x.src", 5, 3,
         Kind::Error, "missing ';' at 'print'"},
        {"/srv/pol/scripts/include/y.inc:2:10: error: Unknown identifier 'Foo'.",
         "/srv/pol/scripts/include/y.inc", 2, 10, Kind::Error, "Unknown identifier 'Foo'."},
        {"/srv/pol/scripts/x.src:9:3: warning: Double-assignment to the same variable 'a'.",
         "/srv/pol/scripts/x.src", 9, 3, Kind::Warning, "Double-assignment to the same variable 'a'."},
        {"C:\\pol\\scripts\\x.src:12:1: error: x\r", "C:\\pol\\scripts\\x.src", 12, 1, Kind::Error, "x"},
        {"/srv/my scripts/a:b/x.src:1:1: warning: ", "/srv/my scripts/a:b/x.src", 1, 1, Kind::Warning, ""},
        {"/srv/x.src:7:2: error: expected ':3: error: '", "/srv/x.src", 7, 2, Kind::Error,
         "expected ':3: error: '"},
    };
    for (const MessageCase& c : cases) {
        const std::optional<CompilerMessage> m = ParseCompilerMessage(c.line);
        // Stops the test here on an empty result, since the checks below dereference it.
        ASSERT_TRUE(m) << c.line;
        EXPECT_EQ(m->path, c.path) << c.line;
        EXPECT_EQ(m->line, c.row) << c.line;
        EXPECT_EQ(m->column, c.column) << c.line;
        EXPECT_EQ(m->kind, c.kind) << c.line;
        EXPECT_EQ(m->text, c.text) << c.line;
    }
}

// A placed message needs a path, two numbers of at least 1, a blank and a lower-case kind. The
// ten-digit 1234567890 would still fit a 32-bit int, so its refusal is a tighter limit than
// overflow.
TEST(CompilerMessage, LinesThatOnlyLookLikeMessages) {
    const std::vector<std::string> lines = {
        "EScript Compiler v1.0",
        "Compiling: /srv/pol/scripts/x.src",
        "/srv/pol/scripts/x.src: 2 errors, 1 warnings.",
        "Writing: /srv/pol/scripts/x.ecl",
        "Execution aborted due to: Error compiling file",
        ":5:3: error: no path",
        "/srv/x.src:5: error: no column",
        "/srv/x.src:5:3:error: no blank",
        "/srv/x.src:5:3: note: not an error",
        "/srv/x.src:0:3: error: line zero",
        "/srv/x.src:5:0: error: column zero",
        "/srv/x.src:-5:3: error: negative",
        "/srv/x.src:1234567890:3: error: too long a number",
        "/srv/x.src:5x:3: error: not a number",
        "/srv/x.src:5:3: Error: case",
        "",
    };
    for (const std::string& line : lines)
        EXPECT_FALSE(ParseCompilerMessage(line)) << line;
}

// Unlike a placed message, this form may have an empty path. The first kind found decides:
// "C:\pol\x.src: warning: w: error: x\r" is a warning whose text is "w: error: x".
TEST(CompilerMessage, MessagesWithoutAPlaceNameTheirFileOrNothing) {
    // As the compiler prints a module or an include it cannot find.
    const std::vector<MessageCase> cases = {
        {"/srv/pol/scripts/good.src: error: Unable to use module 'basic'.", "/srv/pol/scripts/good.src", 0, 0,
         Kind::Error, "Unable to use module 'basic'."},
        {": error: Unable to read file ''.", "", 0, 0, Kind::Error, "Unable to read file ''."},
        {"C:\\pol\\x.src: warning: w: error: x\r", "C:\\pol\\x.src", 0, 0, Kind::Warning, "w: error: x"},
    };
    for (const MessageCase& c : cases) {
        // The placed parser must refuse these lines, or they would get a place they do not have.
        EXPECT_FALSE(ParseCompilerMessage(c.line)) << c.line;
        const std::optional<CompilerMessage> m = ParseUnplacedMessage(c.line);
        ASSERT_TRUE(m) << c.line;
        EXPECT_EQ(m->path, c.path) << c.line;
        EXPECT_EQ(m->line, 0) << c.line;
        EXPECT_EQ(m->kind, c.kind) << c.line;
        EXPECT_EQ(m->text, c.text) << c.line;
    }
    // Near misses: a summary without a kind, lines with other words after the colon or no colon at
    // all, and a kind without the blank before it.
    for (const std::string line :
         {"/srv/x.src: 2 errors, 1 warnings.", "Execution aborted due to: Error compiling file",
          "Unable to find package 'nopkg'", "/srv/x.src:error: no blank"})
        EXPECT_FALSE(ParseUnplacedMessage(line)) << line;
}

} // namespace
} // namespace qm
