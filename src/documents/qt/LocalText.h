// Text between the program's bytes (the system's code page) and Qt's strings, and paths from Qt's dialogs.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace qm {

inline QString FromLocal(std::string_view s) {
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

inline std::string ToLocal(const QString& s) {
    const QByteArray bytes = s.toLocal8Bit();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// A path a dialog (or a drop) chose, with the system's separators, as the
// system's bytes: Qt's file-name encoding, the inverse of the one it listed the
// name with. "" when nothing was chosen.
inline std::string ToLocalPath(const QString& path) {
    return path.isEmpty() ? std::string() : QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}

} // namespace qm
