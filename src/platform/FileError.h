// The error a document command ends with when a script file cannot be read or written.
#pragma once

#include <stdexcept>

namespace qm {

// what() names the file and the system's reason; the store is as it was before the command.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qm
