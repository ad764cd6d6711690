// QInputDialog for the name prompt, QFileDialog for opening and saving.
#include "documents/qt/QtDocumentDialogs.h"

#include "documents/DialogFilter.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace qm {

namespace {

QString FromLocal(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

std::string ToLocalPath(const QString& path) {
    if (path.isEmpty()) return {};
    const QByteArray bytes = QDir::toNativeSeparators(path).toLocal8Bit();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

std::optional<std::string> QtDocumentDialogs::Prompt(const std::string& message, const std::string& title,
                                                     const std::string& defaultAnswer) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, FromLocal(title), FromLocal(message),
                                                 QLineEdit::Normal, FromLocal(defaultAnswer), &ok);
    if (!ok) return std::nullopt;
    const QByteArray bytes = answer.toLocal8Bit();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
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

} // namespace qm
