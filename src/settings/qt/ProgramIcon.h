// The program's own icon for its windows, drawn from the SVG the desktop association installs.
#pragma once

#include <QIcon>

namespace qm {

// Null when Qt's SVG support (libqt6svg6) is not installed.
QIcon ProgramIcon();

} // namespace qm
