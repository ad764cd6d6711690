// The handle between the file panel and the script: dragging it makes the panel wider or narrower.
#pragma once

#include <QWidget>

#include <functional>

namespace qm {

class PanelHandle : public QWidget {
public:
    explicit PanelHandle(QWidget* parent);

    // While the button is held: how far the pointer moved since it was pressed.
    std::function<void(int dx)> Dragged;
    // The button was pressed (the owner notes the width it starts from) and released.
    std::function<void()> Pressed;
    std::function<void()> Released;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int startX_ = 0;
    bool dragging_ = false;
};

} // namespace qm
