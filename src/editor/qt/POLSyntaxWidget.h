// The script editor control as a Qt widget: script box, line-number gutter, scroll bar and timer.
#pragma once

#include "editor/POLSyntax.h"
#include "editor/qt/QtClipboard.h"
#include "editor/qt/QtGutterBox.h"
#include "editor/qt/QtScriptView.h"
#include "editor/qt/QtScrollBar.h"
#include "editor/qt/QtTimer.h"

#include <QWidget>

#include <memory>

namespace qm {

// Only builds the children and hands window events on; what the control does
// lives in POLSyntax.
class POLSyntaxWidget : public QWidget {
    Q_OBJECT
public:
    explicit POLSyntaxWidget(QWidget* parent = nullptr);
    ~POLSyntaxWidget() override;

    POLSyntax& syntax() { return *syntax_; }
    QtScriptView& RTB() { return *rtb_; }
    QtGutterBox& TextLines() { return *textLines_; }
    QtScrollBar& VScroll() { return *vScroll_; }

    QSize sizeHint() const override;
    // "MS Sans Serif" 9.75 pt bold where it is installed, else the system's
    // fixed-pitch font at that size, bold.
    static QFont ScriptFont();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Presses on the control, and those on the disabled script box, which Qt hands to its parent.
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Children, back to front; owned by the widget as their parent.
    QtScriptView* rtb_;
    QtGutterBox* textLines_;
    QtScrollBar* vScroll_;
    QtTimer timerScroll_;
    QtClipboard clipboard_;
    // Declared last: destroyed first, while the children it unhooks still exist.
    std::unique_ptr<POLSyntax> syntax_;
};

} // namespace qm
