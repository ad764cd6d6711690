// A program started with its output read here: standard output and error on one pipe, its arguments passed as
// bytes, and the program with every process it started stopped together.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform {

class ChildProcess {
public:
    virtual ~ChildProcess() = default;

    // A descriptor that becomes readable when output or its end is there, to
    // wait on; -1 where the system has none, and the owner then asks Read now
    // and then.
    virtual int ReadDescriptor() const = 0;
    // Appends what the program has written so far (at most 64 KB a call)
    // without waiting; false once its output has ended (every writer gone) and
    // nothing more will come.
    virtual bool Read(std::string& out) = 0;
    // The exit status once the program has ended (-1 when a signal or a crash
    // ended it); nullopt while it runs. Never waits.
    virtual std::optional<int> Exited() = 0;
    // Ends the program and everything it started (its process group; on Windows
    // its job) and does not wait. The destructor does the same for a program
    // still running.
    virtual void Stop() = 0;
};

// Starts `argv[0]` (a path) with `argv`, every byte as given, in `folder`, with
// nothing on its standard input. On failure null, and `error` names the program
// and the reason ("Cannot start /x/ecompile: No such file or directory").
std::unique_ptr<ChildProcess> StartChildProcess(const std::vector<std::string>& argv,
                                                const std::string& folder, std::string& error);

// The folder the compiler runs in, so that it reads the ecompile.cfg beside it
// and takes the relative paths in it as POL does. Windows: `programFolder`, where
// Compile.bat runs (the compiler takes them from the cfg's place). Elsewhere the
// compiler takes them from its working folder: the compiler's own folder, ending
// in a separator (`programFolder` when the path names none).
std::string CompilerWorkingFolder(const std::string& compilerPath, const std::string& programFolder);

} // namespace qm::platform
