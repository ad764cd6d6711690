// Where the find window stands while it searches: never over the text it found.
#pragma once

class QWidget;

namespace qm {

class QtScriptView;

// Moves `dialog` above the view's selection, or below it where the screen has no room above, when it covers
// the selection on the screen; leaves it where it is otherwise.
void StepAsideFromSelection(QWidget& dialog, const QtScriptView& view);

} // namespace qm
