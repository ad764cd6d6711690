// QInputDialog for the name prompt, QFileDialog for opening and saving.
#include "documents/qt/QtDocumentDialogs.h"

#include "documents/DialogFilter.h"
#include "documents/qt/DisplayName.h"
#include "documents/qt/LocalText.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace qm {

// Shows modal Qt dialogs over parent_ and turns each outcome into plain bytes or a bool. Text goes
// through FromLocal and ToLocal, while paths go through Qt's file-name encoding, so that a name
// comes back as the disk spells it. Cancelling is an ordinary result: nullopt from the prompt, an
// empty path from the file dialogs, false from the overwrite questions.
std::optional<std::string> QtDocumentDialogs::Prompt(const std::string& message, const std::string& title,
                                                     const std::string& defaultAnswer) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, FromLocal(title), FromLocal(message),
                                                 QLineEdit::Normal, FromLocal(defaultAnswer), &ok);
    // Cancel differs from an empty answer: OK on a blank field returns "", not nullopt.
    if (!ok) return std::nullopt;
    return ToLocal(answer);
}

std::string QtDocumentDialogs::OpenFileName(const std::string& filter) {
    // startFolder is asked at each opening, so a folder changed since the last one counts; unset,
    // a null string leaves the choice to Qt.
    const QString folder =
        startFolder ? QFile::decodeName(QByteArray::fromStdString(startFolder())) : QString();
    return ToLocalPath(
        QFileDialog::getOpenFileName(parent_, QString(), folder, FromLocal(ToQtFilter(filter))));
}

std::string QtDocumentDialogs::SaveFileName(const std::string& title, const std::string& filter,
                                            const std::string& initialName) {
    // Kept as bytes for the return below: "/home/u" and "a.src" give "/home/u/a.src", and a folder
    // that already ends in a separator gets no second one.
    const std::string folder = startFolder ? startFolder() : std::string();
    const QString proposed = QDir(QFile::decodeName(QByteArray::fromStdString(folder)))
                                 .filePath(QFile::decodeName(QByteArray::fromStdString(initialName)));
    QFileDialog dialog(parent_, FromLocal(title), QString(), FromLocal(ToQtFilter(filter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension becomes a script.
    dialog.setDefaultSuffix(QStringLiteral("src"));
    // The proposal carries its folder with it, which is why the constructor above gets no
    // directory.
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().front();
    // The proposed name accepted as it stands is the document's own bytes, which
    // Qt's conversion might not give back (a name that is no UTF-8).
    if (!folder.empty() && QDir::cleanPath(chosen) == QDir::cleanPath(proposed))
        return folder +
               (folder.back() == '/' || folder.back() == '\\'
                    ? ""
                    : std::string(1, char(QDir::separator().unicode()))) +
               initialName;
    return ToLocalPath(chosen);
}

bool QtDocumentDialogs::AskOverwriteChanged(const std::string& path) {
    const QString text =
        DisplayName(path) + QStringLiteral(" changed on disk since it was opened: overwrite it?");
    // Cancel is the default button, so a stray Enter overwrites nothing; closing the box counts as
    // Cancel too.
    return QMessageBox::warning(parent_, QString(), text, QMessageBox::Save | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Save;
}

bool QtDocumentDialogs::AskOverwriteReadOnly(const std::string& path) {
    const QString text = DisplayName(path) + QStringLiteral(" is read-only: overwrite it anyway?");
    return QMessageBox::warning(parent_, QString(), text, QMessageBox::Save | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Save;
}

} // namespace qm
