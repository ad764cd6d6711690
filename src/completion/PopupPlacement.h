// Where a completion popup stands: under the caret, kept inside the script box's right edge.
#pragma once

#include "completion/PopupFrame.h"
#include "editor/RichTextBox.h"

#include <array>
#include <cstdint>

namespace qm {

// x to the nearest whole number, a half to the even neighbour.
double RoundHalfEven(double x);

// Left (index 0) and top (index 1) for popup: the caret's point of obj in the
// popup's twips, 300 twips lower, moved left so that the popup's right edge
// does not pass obj's, but never past obj's left edge. A popup that would
// reach below obj stands above the caret's line instead, where it fits there.
std::array<std::int32_t, 2> PlaceUnderCaret(const RichTextBox& obj, const PopupFrame& popup);

} // namespace qm
