// QInputDialog for the name prompt, QFileDialog for opening and saving.
#include "documents/qt/QtDocumentDialogs.h"

#include "documents/DialogFilter.h"
#include "documents/qt/LocalText.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace qm {

std::optional<std::string> QtDocumentDialogs::Prompt(const std::string& message, const std::string& title,
                                                     const std::string& defaultAnswer) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, FromLocal(title), FromLocal(message),
                                                 QLineEdit::Normal, FromLocal(defaultAnswer), &ok);
    if (!ok) return std::nullopt;
    return ToLocal(answer);
}

std::string QtDocumentDialogs::OpenFileName(const std::string& filter) {
    return ToLocalPath(
        QFileDialog::getOpenFileName(parent_, QString(), QString(), FromLocal(ToQtFilter(filter))));
}

std::string QtDocumentDialogs::SaveFileName(const std::string& title, const std::string& filter,
                                            const std::string& initialName) {
    return ToLocalPath(QFileDialog::getSaveFileName(parent_, FromLocal(title), FromLocal(initialName),
                                                    FromLocal(ToQtFilter(filter))));
}

bool QtDocumentDialogs::AskOverwriteChanged(const std::string& path) {
    const QString text = QFile::decodeName(QByteArray::fromStdString(path)) +
                         QStringLiteral(" changed on disk since it was opened: overwrite it?");
    return QMessageBox::warning(parent_, QString(), text, QMessageBox::Save | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Save;
}

} // namespace qm
