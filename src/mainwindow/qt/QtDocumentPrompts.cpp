// Save / Discard / Cancel and warnings with QMessageBox, the export's path with QFileDialog.
#include "mainwindow/qt/QtDocumentPrompts.h"

#include "documents/DialogFilter.h"
#include "documents/qt/LocalText.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace qm {

DocumentPrompts::Answer QtDocumentPrompts::AskSaveChanges(const std::string& name) {
    QMessageBox box(QMessageBox::Warning, caption_,
                    QStringLiteral("Save the changes to \"%1\"?").arg(FromLocal(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    box.setInformativeText(QStringLiteral("Your changes will be lost if you discard them."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        return Answer::Cancel;
    }
}

void QtDocumentPrompts::ShowError(const std::string& text) {
    QMessageBox::warning(parent_, caption_, FromLocal(text));
}

std::string QtDocumentPrompts::ExportFileName(const std::string& title, const std::string& filter,
                                              const std::string& initialName) {
    return ToLocalPath(QFileDialog::getSaveFileName(parent_, FromLocal(title), FromLocal(initialName),
                                                    FromLocal(ToQtFilter(filter))));
}

} // namespace qm
