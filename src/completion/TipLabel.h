// The label of the argument tip: one line of text that sizes itself to its caption.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

class TipLabel {
public:
    virtual ~TipLabel() = default;

    virtual std::string Caption() const = 0;
    // The label takes the size of the new caption at once.
    virtual void SetCaption(std::string_view caption) = 0;
    // In twips.
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
};

} // namespace qm
