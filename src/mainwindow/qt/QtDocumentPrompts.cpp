// Save / Discard / Cancel and warnings with QMessageBox, the export's path with QFileDialog.
#include "mainwindow/qt/QtDocumentPrompts.h"

#include "documents/DialogFilter.h"
#include "documents/qt/DisplayName.h"
#include "documents/qt/LocalText.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace qm {

// Puts the document commands' questions to the user in modal boxes and a save dialog, and turns
// the button clicked into an answer. Leaving a question without choosing loses nothing: it counts
// as Cancel or as keeping the user's version. Text is converted for display on the way in, and the
// chosen path is converted back on the way out. No state is kept between calls, so they can come
// in any order.
DocumentPrompts::Answer QtDocumentPrompts::AskSaveChanges(const std::string& name) {
    QMessageBox box(QMessageBox::Warning, caption_,
                    QStringLiteral("Save the changes to \"%1\"?").arg(DisplayName(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    box.setInformativeText(QStringLiteral("Your changes will be lost if you discard them."));
    box.setDefaultButton(QMessageBox::Save);
    // Escape and the title bar's close button then count as Cancel, which the switch handles in
    // its default case.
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

bool QtDocumentPrompts::AskReloadChanged(const std::string& path) {
    QMessageBox box(QMessageBox::Warning, caption_,
                    QStringLiteral("%1 changed on disk.").arg(DisplayName(path)), QMessageBox::NoButton,
                    parent_);
    box.setInformativeText(QStringLiteral("Reload it and lose your changes, or keep your version?"));
    QPushButton* reload = box.addButton(QStringLiteral("Reload"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(QStringLiteral("Keep mine"), QMessageBox::RejectRole);
    // Enter and Escape both land on the button that keeps the user's changes, so reloading takes a
    // deliberate click.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    // For buttons added by text, exec's return value does not identify the choice, so the clicked
    // button is compared by pointer.
    return box.clickedButton() == reload;
}

void QtDocumentPrompts::ShowError(const std::string& text) {
    QMessageBox::warning(parent_, caption_, DisplayName(text));
}

std::string QtDocumentPrompts::ExportFileName(const std::string& title, const std::string& filter,
                                              const std::string& initialName) {
    // Cancelling the dialog yields an empty string.
    return ToLocalPath(QFileDialog::getSaveFileName(parent_, FromLocal(title),
                                                    QFile::decodeName(QByteArray::fromStdString(initialName)),
                                                    FromLocal(ToQtFilter(filter))));
}

} // namespace qm
