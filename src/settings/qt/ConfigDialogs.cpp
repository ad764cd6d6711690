/*
 * Shows Qt's modal dialogs and converts between their types and the byte strings and Colour values
 * of the ConfigDialogs interface. Paths leave as bytes in the system's file name encoding with
 * native separators. A cancelled dialog becomes an empty string or nullopt, so callers need no Qt
 * types.
 */
#include "settings/qt/ConfigDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace qm {

namespace {

// "Description|pattern|Description|pattern|" as Qt's "Description (pattern);;...".
QString QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromLatin1(filter.c_str()).split(QLatin1Char('|'));
    QStringList out;
    // Stepping in pairs drops an unpaired last part, such as the empty one after a closing bar.
    // "Text (*.txt)|*.txt|All|*.*|" splits into five parts and gives "Text (*.txt);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the parentheses of the description.
        const QString description = parts[i].section(QLatin1Char('('), 0, 0).trimmed();
        out << description + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

std::string QtConfigDialogs::OpenFileName(const std::string& title, const std::string& filter,
                                          const std::string& proposedName) {
    const QString chosen = QFileDialog::getOpenFileName(
        parent_, QString::fromStdString(title), QFile::decodeName(proposedName.c_str()), QtFilter(filter));
    // Qt's dialog answers with "/" everywhere; the settings keep the system's own separators.
    return chosen.isEmpty() ? std::string()
                            : QFile::encodeName(QDir::toNativeSeparators(chosen)).toStdString();
}

std::optional<Colour> QtConfigDialogs::ChooseColour(Colour current) {
    const QColor chosen =
        QColorDialog::getColor(QColor(RedOf(current), GreenOf(current), BlueOf(current)), parent_);
    // Qt reports a cancelled colour dialog as an invalid colour; without this test its components
    // would be returned as a choice.
    if (!chosen.isValid()) return std::nullopt;
    return RGB(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
}

std::string QtConfigDialogs::ChooseFolder(const std::string& title) {
    const QString chosen = QFileDialog::getExistingDirectory(parent_, QString::fromStdString(title));
    return chosen.isEmpty() ? std::string()
                            : QFile::encodeName(QDir::toNativeSeparators(chosen)).toStdString();
}

void QtConfigDialogs::Message(const std::string& text) {
    // The text is decoded with the system's 8-bit encoding, whereas dialog titles are read as
    // UTF-8.
    QMessageBox::information(parent_, QString(), QString::fromLocal8Bit(text.c_str()));
}

} // namespace qm
