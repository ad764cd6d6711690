// Fake compilers the panel tests write: shell scripts that print what the real compiler prints and record how
// they were called.
#pragma once

#include "../../platform/TempDir.h"

#include <filesystem>
#include <string>

namespace qm::test {

// Writes an executable script at `path` (its folders made) with `body` after
// a line that records the arguments (one a line) in args.txt and the working
// folder in cwd.txt, both in `recordDir`.
inline void WriteFakeCompiler(const std::string& path, const std::string& recordDir,
                              const std::string& body) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + recordDir + "/args.txt'\npwd > '" + recordDir +
                         "/cwd.txt'\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// What today's compiler prints for a script with two errors (one inside an
// include, named relative here) and a warning: the banner, the summary and the
// end on standard output, the messages on standard error.
inline std::string RealFormatOutput() {
    return "echo 'EScript Compiler v0.1'\n"
           "echo \"Compiling: $1\"\n"
           "echo '/srv/pol/scripts/x.src:5:3: error: missing '\"';'\"' at '\"'print'\"'' >&2\n"
           "echo \"include/y.inc:2:10: error: Unknown identifier 'Foo'.\" >&2\n"
           "echo \"/srv/pol/scripts/x.src:9:3: warning: Double-assignment to the same variable 'a'.\" >&2\n"
           "echo \"$1: 2 errors, 1 warnings.\"\n"
           "echo 'Execution aborted due to: Error compiling file' >&2\n"
           "exit 1\n";
}

} // namespace qm::test
