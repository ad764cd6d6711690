// Compile.bat byte for byte, and the reading of it that runs the compiler where no command interpreter does.
#include "tools/CompileBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Pins down the text of Compile.bat together with the reader that takes it apart again.
// CompileBatchText joins a fixed first line, a quoted command line and "pause" with CRLF,
// PassesAsBatchArgument tells which texts fit between the quotes, and ReadCompileBatch turns the
// bytes back into a program and its arguments. The round-trip test feeds the writer's output
// straight to the reader, so a change to the written form has to be made in both.
struct BatchCase {
    const char* name;
    std::string compiler, args, bytes;
};

// Percent signs are doubled because the command interpreter expands them even inside quotes:
// /srv/%PATH%/x%1.src is written as /srv/%%PATH%%/x%%1.src. Nothing follows "pause", not even a
// line break.
TEST(CompileBatch, BytesAreExactlyTheThreeLines) {
    const std::vector<BatchCase> cases = {
        {"plain", "C:\\pol\\scripts\\ecompile.exe", "C:\\pol\\scripts\\x.src",
         "@echo off\r\n\"C:\\pol\\scripts\\ecompile.exe\" \"C:\\pol\\scripts\\x.src\"\r\npause"},
        {"blanks", "/opt/my pol/ecompile", "/srv/my scripts/a b.src",
         "@echo off\r\n\"/opt/my pol/ecompile\" \"/srv/my scripts/a b.src\"\r\npause"},
        {"ampersand", "/pol/ecompile", "/srv/r&d/x.src & del *",
         "@echo off\r\n\"/pol/ecompile\" \"/srv/r&d/x.src & del *\"\r\npause"},
        {"percent doubled", "/pol/100%/ecompile", "/srv/%PATH%/x%1.src",
         "@echo off\r\n\"/pol/100%%/ecompile\" \"/srv/%%PATH%%/x%%1.src\"\r\npause"},
        {"a quote is written as it is", "/pol/ecompile", "/srv/a\"b.src",
         "@echo off\r\n\"/pol/ecompile\" \"/srv/a\"b.src\"\r\npause"},
        {"empty argument: the path and one space", "/pol/ecompile", "",
         "@echo off\r\n\"/pol/ecompile\" \r\npause"},
        {"compile all", "/pol/ecompile", "-A", "@echo off\r\n\"/pol/ecompile\" \"-A\"\r\npause"},
    };
    for (const BatchCase& c : cases)
        EXPECT_EQ(CompileBatchText(c.compiler, c.args), c.bytes) << c.name;
    // Several arguments, each its own.
    EXPECT_EQ(CompileBatchText("/pol/ecompile", std::vector<std::string>{"-A", "-b"}),
              "@echo off\r\n\"/pol/ecompile\" \"-A\" \"-b\"\r\npause");
    // An empty list gives the same bytes as one empty text: the program, a blank and no quotes.
    // The reader therefore reports both as no arguments.
    EXPECT_EQ(CompileBatchText("/pol/ecompile", std::vector<std::string>{}),
              "@echo off\r\n\"/pol/ecompile\" \r\npause");
}

// A quote would end the quoted argument early and a line break would end the command line, and
// neither is escaped by the writer. Blanks, ampersands, pipes and the like are covered by the
// quotes, percent signs by the doubling.
TEST(CompileBatch, OnlyQuotesAndLineBreaksCannotPass) {
    EXPECT_TRUE(PassesAsBatchArgument("/srv/r&d/100% a^b|c<d>e!f.src"));
    EXPECT_TRUE(PassesAsBatchArgument(""));
    // The length 3 keeps the NUL in the last text. Built from the literal alone it would stop at
    // "a", which holds nothing to refuse.
    for (const std::string& bad : std::vector<std::string>{"a\"b", "a\rb", "a\nb", std::string("a\0b", 3)})
        EXPECT_FALSE(PassesAsBatchArgument(bad)) << bad;
}

TEST(CompileBatch, ReadingGivesBackEachTextAsOneArgument) {
    const std::vector<std::vector<std::string>> cases = {
        {"/pol/ecompile", "/srv/x.src"},
        {"/opt/my pol/ecompile", "/srv/r&d/100% done/%PATH%%%.src"},
        {"C:\\pol\\ecompile.exe", "-A"},
        {"/pol/ecompile"},
        {"/pol/ecompile", " leading and trailing "},
    };
    // A row holding just the program passes an empty text and expects an empty argument list. In
    // the second row "100% done" is written as "100%% done" and has to come back with a single
    // percent sign.
    for (const auto& c : cases) {
        const std::string args = c.size() > 1 ? c[1] : "";
        const std::optional<BatchCommand> command = ReadCompileBatch(CompileBatchText(c[0], args));
        ASSERT_TRUE(command) << c[0];
        EXPECT_EQ(command->program, c[0]);
        EXPECT_EQ(command->arguments, std::vector<std::string>(c.begin() + 1, c.end()));
    }
    const std::vector<std::string> several = {"-A", "-b", "/srv/r&d 100%/x.src"};
    const std::optional<BatchCommand> command = ReadCompileBatch(CompileBatchText("/pol/ecompile", several));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->arguments, several);
}

// The reader accepts the writer's exact form and nothing near it; each row departs from that form
// in one respect. A single %PATH% is refused because the interpreter would expand it, while the
// doubled form reads as plain text.
TEST(CompileBatch, ReadingRefusesEveryOtherText) {
    const std::vector<std::string> refused = {
        "",
        "@echo off\r\n\"/pol/ecompile\" \r\npause\r\n",              // something after pause
        "@echo on\r\n\"/pol/ecompile\" \r\npause",                   // another first line
        "@echo off\n\"/pol/ecompile\" \npause",                      // bare line feeds
        "@echo off\r\n\"/pol/ecompile\"\r\npause",                   // no space
        "@echo off\r\n/pol/ecompile \r\npause",                      // unquoted program
        "@echo off\r\n\"/pol/ecompile\" /srv/x.src\r\npause",        // unquoted argument
        "@echo off\r\n\"/pol/ecompile\" \"a\"  \"b\"\r\npause",      // two spaces between
        "@echo off\r\n\"/pol/ecompile\" \"a\" \r\npause",            // a space after the last
        "@echo off\r\n\"/pol/ecompile\" \"a\" b\r\npause",           // a second one unquoted
        "@echo off\r\n\"/pol/ecompile\" \"%PATH%\"\r\npause",        // a variable to expand
        "@echo off\r\n\"/pol/ecompile\" \"\"\r\npause",              // empty quotes
        "@echo off\r\n\"/pol/ecompile\" \"/srv/a\"b.src\"\r\npause", // a quote inside
        "@echo off\r\n\"/pol/ecompile\" \r\ndel *\r\npause",         // a fourth line
        "@echo off\r\n\"/pol/ecompile\" \"x\r\npause",               // unclosed quote
    };
    for (const std::string& bytes : refused)
        EXPECT_FALSE(ReadCompileBatch(bytes)) << bytes;
}

} // namespace
} // namespace qm
