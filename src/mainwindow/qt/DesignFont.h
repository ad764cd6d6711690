// The fonts the windows were designed with, or the system's sans-serif at the same size where one is missing.
#pragma once

#include <QFont>

namespace qm {

// `family` at `points` (fractions kept), bold or not; when the system has no such
// family, its general sans-serif font at that size.
QFont DesignFont(const char* family, double points, bool bold);

} // namespace qm
