/*
 * Turns a drag with the left button into callbacks and paints the grip. A press notes where the
 * pointer is, moves report the distance from there, and the release reports it a last time before
 * ending the drag. The handle resizes nothing itself; its owner does that.
 */
#include "mainwindow/qt/PanelHandle.h"

#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>

namespace qm {

PanelHandle::PanelHandle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FilePanelHandle"));
    setCursor(Qt::SplitHCursor);
    setToolTip(QStringLiteral("Drag to widen the file panel"));
}

void PanelHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    // Screen coordinates, because the handle may move along with the panel: pressed at 300 and now
    // at 340 gives 40.
    startX_ = int(event->globalPosition().x());
    if (Pressed) Pressed();
}

void PanelHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    if (Dragged) Dragged(int(event->globalPosition().x()) - startX_);
}

void PanelHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    // Sent before Released, so the owner has the final distance when the drag ends.
    if (Dragged) Dragged(int(event->globalPosition().x()) - startX_);
    if (Released) Released();
}

void PanelHandle::paintEvent(QPaintEvent*) {
    // The desktop's own splitter handle.
    QStylePainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    painter.drawControl(QStyle::CE_Splitter, option);
}

} // namespace qm
