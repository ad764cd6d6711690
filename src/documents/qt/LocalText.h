// Text between the program's bytes (the system's code page) and Qt's strings, and paths from Qt's dialogs.
#pragma once

#include <QByteArray>
#include <QDir>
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

// A path a dialog chose, with the system's separators; "" when nothing was chosen.
inline std::string ToLocalPath(const QString& path) {
    return path.isEmpty() ? std::string() : ToLocal(QDir::toNativeSeparators(path));
}

} // namespace qm
