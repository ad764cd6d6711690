// Status panel 1 and the window title, set from the document commands.
#include "mainwindow/qt/QtDocumentView.h"

#include <QFile>
#include <QLabel>
#include <QWidget>

namespace qm {

void QtDocumentView::ShowPath(const std::string& path) {
    pathPanel_.setText(QFile::decodeName(QByteArray::fromStdString(path)));
}

void QtDocumentView::ShowTitle(const std::string& title) {
    window_.setWindowTitle(QFile::decodeName(QByteArray::fromStdString(title)));
}

} // namespace qm
