// Common-dialog file filters in the form Qt's file dialogs take.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// "POL eScript (*.src)|*.src|POL Includes (*.inc)|*.inc|" becomes
// "POL eScript (*.src);;POL Includes (*.inc)". A description that does not show
// its patterns in brackets gets them appended, since Qt reads them from there;
// patterns separated by ";" are separated by blanks.
std::string ToQtFilter(std::string_view commonDialogFilter);

} // namespace qm
