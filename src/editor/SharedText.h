// A text handed to another thread without a copy: the bytes, and what keeps them alive.
#pragma once

#include <memory>
#include <string_view>

namespace qm {

// The bytes stay as they are for as long as the holder lives, whatever the
// text they were taken from does meanwhile; a reader on another thread may
// keep them and read them there.
struct SharedText {
    std::shared_ptr<const void> holder;
    std::string_view bytes;
};

} // namespace qm
