// The system clipboard in text form.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// Text is bytes with CR LF line breaks, like the script box's text.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // "" when the clipboard holds no text.
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual void Clear() = 0;
};

} // namespace qm
