// The command-line tail: everything after the program name, as the one file path start-up opens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Windows hands the program its command line as one string. The tail is what
// follows the program token (which ends at the first blank outside quotes) and
// the blanks after it; the rest is kept byte for byte, neither split nor unquoted.
std::string WindowsCommandTail(std::string_view commandLine);

// Elsewhere the shell has already split the line: the arguments after the program
// name are joined again with single spaces, so an unquoted path with blanks in it
// still reads as one path.
std::string JoinArguments(const std::vector<std::string>& arguments);

} // namespace qm
