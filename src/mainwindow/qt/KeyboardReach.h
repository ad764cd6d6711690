// Keys that reach every part of the window without the mouse: the script's context menu, the file panel,
// the Output panel, and Escape back to the script.
#pragma once

namespace qm {

class FormMain;

// Installs on the built window (its editor, file panel and build controls made):
// - Shift+F10 and the Menu key in the script box open its context menu at the caret;
// - Ctrl+Shift+E moves the focus to the file panel's list, Ctrl+Shift+U shows
//   the Output panel and moves the focus there (as in VS Code);
// - Escape in the file panel goes back to the script box; Escape in the Output
//   panel stops a search in files that is filling it, else closes it and goes
//   back to the script box.
void InstallKeyboardReach(FormMain& form);

} // namespace qm
