// The command-line tail: everything after the program name, as the one file path start-up opens.
#pragma once

#include <functional>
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

// The files start-up opens where the shell has split the line: the joined
// arguments as one path, as on Windows; but when that names no existing file
// and every argument does (the desktop's "open with" passes several files so),
// each of them in order. A relative path is made absolute against `folder`, so
// that a short name such as a.src is no shorter than a full path. Nothing for
// no arguments.
std::vector<std::string> FilesToOpen(const std::vector<std::string>& arguments, const std::string& folder,
                                     const std::function<bool(const std::string& path)>& isFile);

} // namespace qm
