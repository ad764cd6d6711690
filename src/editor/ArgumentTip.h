// What the editor control needs of its function-argument tip; the completion library provides it.
#pragma once

#include "editor/RichTextBox.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// What a look-up of the name before the caret came to.
enum class TipCheck {
    // No known name before the caret: the tip is as it was.
    NoMatch,
    // The tip now holds the name's signature, sized to it.
    Found,
    // The name matched an entry that has no signature beside it (the arrays
    // handed in are not parallel): a caller error; the tip is as it was.
    NoSignature,
};

// Places are in twips of the editor control's own coordinates.
class ArgumentTip {
public:
    virtual ~ArgumentTip() = default;

    // Looks up the name that ends at the caret of Text in ListOfWord and, when
    // found, shows the signature InfoWords holds at the same index.
    virtual TipCheck CheckWord(const RichTextBox& Text, const std::vector<std::string>& ListOfWord,
                               const std::vector<std::string>& InfoWords) = 0;
    // Left (index 0) and top (index 1) for the tip, under the caret of obj.
    virtual std::array<std::int32_t, 2> LoadPosition(const RichTextBox& obj) = 0;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool on) = 0;
    virtual void SetLeft(std::int32_t twips) = 0;
    virtual void SetTop(std::int32_t twips) = 0;
};

} // namespace qm
