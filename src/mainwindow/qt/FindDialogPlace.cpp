// Where the find window stands while it searches: never over the text it found.
#include "mainwindow/qt/FindDialogPlace.h"

#include "editor/qt/QtScriptView.h"

#include <QScreen>
#include <QWidget>

namespace qm {

void StepAsideFromSelection(QWidget& dialog, const QtScriptView& view) {
    if (view.SelLength() == 0 || !dialog.isVisible()) return;
    const QWidget* area = view.viewport();
    QRect hit = view.PositionRect(view.SelStart()) | view.PositionRect(view.SelStart() + view.SelLength());
    hit = hit.intersected(area->rect());
    if (hit.isEmpty()) return;
    hit.moveTopLeft(area->mapToGlobal(hit.topLeft()));
    const QRect frame = dialog.frameGeometry();
    if (!frame.intersects(hit)) return;
    // A line's gap between the window and the text, above the hit if the screen has room there.
    const int gap = view.LinePixels();
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect();
    int top = hit.top() - gap - frame.height();
    if (screen.isValid() && top < screen.top()) top = hit.bottom() + 1 + gap;
    dialog.move(dialog.pos() + QPoint(0, top - frame.top()));
}

} // namespace qm
