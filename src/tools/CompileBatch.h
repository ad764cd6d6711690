// The text of Compile.bat, and the reading of exactly that text where no command interpreter runs it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// A text as one batch-file argument: enclosed in double quotation marks with
// every "%" doubled, so that the command interpreter hands it on literally
// whatever it holds (blanks, "&", "%"); an empty text is written as nothing.
std::string BatchArgument(std::string_view text);

// Whether a text survives as one batch-file argument. A quotation mark would end
// the quoted argument early and a line break would end the command line, so a
// text holding either would reach the compiler cut or run something else.
bool PassesAsBatchArgument(std::string_view text);

// "@echo off" CR LF, the compiler path and each argument as a batch argument,
// one space after the path and between the arguments, CR LF, "pause", and
// nothing after.
std::string CompileBatchText(std::string_view compilePath, const std::vector<std::string>& args);
// The same with one argument text.
std::string CompileBatchText(std::string_view compilePath, std::string_view args);

// The command the second line of a Compile.bat runs: the program, then its
// arguments, each exactly as the command interpreter hands it over.
struct BatchCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// Reads a Compile.bat as the command interpreter would, for exactly the lines
// CompileBatchText writes: "@echo off", one command line of quoted arguments
// ("%%" inside them becoming "%"), one space after the program and between the
// arguments, "pause". Any other text is refused (nullopt):
// it was not written by this program, and guessing at it could run anything.
std::optional<BatchCommand> ReadCompileBatch(std::string_view bytes);

} // namespace qm
