// The compiler's diagnostics kept between compiles: by file for the marks in the scripts, and in the order of
// the last compile's output for going from one to the next.
#pragma once

#include "tools/CompilerMessage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qm {

class Problems {
public:
    // A message and its place in the last compile's output (-1 for one of an earlier compile).
    struct Entry {
        CompilerMessage message;
        std::int32_t order = -1;
    };

    // A compile ended with `messages` (absolute paths, in the order printed).
    // Compiling everything replaces all that was kept; compiling `script`
    // replaces what was kept for it and for every file the new messages name.
    // Returns the files whose diagnostics changed.
    std::vector<std::string> CompileEnded(const std::vector<CompilerMessage>& messages, bool all,
                                          const std::string& script);

    // The last compile's messages, in order.
    const std::vector<CompilerMessage>& Last() const { return last_; }
    // What is kept for the file `path`, in the order the compiler printed it.
    const std::vector<Entry>& OfFile(const std::string& path) const;
    // The files something is kept for.
    std::vector<std::string> Files() const;

    // F8 and Shift+F8: the message after (or before) `current` in the last
    // compile's order, round at the ends; -1 when there is none. `current` -1
    // starts before the first (after the last).
    std::int32_t Step(std::int32_t current, bool forward) const;

private:
    std::map<std::string, std::vector<Entry>> byFile_;
    std::vector<CompilerMessage> last_;
};

} // namespace qm
