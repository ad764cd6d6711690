// The document view on the main window: the path in a status panel, the title on the window.
#pragma once

#include "mainwindow/DocumentView.h"

class QLabel;
class QWidget;

namespace qm {

// Both widgets must outlive the view. Paths are the system's bytes; they are
// shown losslessly (DisplayName).
class QtDocumentView : public DocumentView {
public:
    QtDocumentView(QLabel& pathPanel, QWidget& window) : pathPanel_(pathPanel), window_(window) {}

    void ShowPath(const std::string& path) override;
    void ShowTitle(const std::string& title) override;

private:
    QLabel& pathPanel_;
    QWidget& window_;
};

} // namespace qm
