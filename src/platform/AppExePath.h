// The full path of the running executable, built once at start-up and read by the association writer.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// Windows rule: the folder, a backslash unless the folder already ends in one (a
// drive root such as "C:\"), the executable's name, and ".exe" unless the name
// already ends in it in any letter case.
std::string AppExePathWindows(std::string_view folder, std::string_view exeName);

// Elsewhere executables have no extension: the folder, a slash unless it already
// ends in one, and the name as it is.
std::string AppExePathPosix(std::string_view folder, std::string_view exeName);

// `folder` with `separator` appended unless it already ends in it; "" stays "".
std::string WithTrailingSeparator(std::string_view folder, char separator);

// The program-wide value; empty until start-up has built it.
const std::string& AppExePath();
void SetAppExePath(std::string path);

} // namespace qm
