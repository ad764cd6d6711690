// Status panel 1 and the window title, set from the document commands.
#include "mainwindow/qt/QtDocumentView.h"

#include "documents/qt/DisplayName.h"

#include <QLabel>
#include <QWidget>

namespace qm {

void QtDocumentView::ShowPath(const std::string& path) {
    pathPanel_.setText(DisplayName(path));
}

void QtDocumentView::ShowTitle(const std::string& title) {
    window_.setWindowTitle(DisplayName(title));
}

} // namespace qm
