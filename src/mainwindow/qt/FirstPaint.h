// Work that may wait until a window has shown itself once.
#pragma once

#include <functional>

class QWidget;

namespace qm {

// Runs `then` once, from the event loop, after the first paint of `window`
// (or of any widget in it) and the work queued behind it; never when the
// window goes first.
void AfterFirstPaint(QWidget& window, std::function<void()> then);

} // namespace qm
