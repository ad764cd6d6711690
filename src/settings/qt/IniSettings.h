// Quillmark.ini, the window's own settings, read and written with the rules of Config.cfg.
#pragma once

#include "settings/SettingsDisk.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <optional>
#include <string>

namespace qm {

// The INI file of QSettings' IniFormat, with the calls of QSettings, but read
// and written as Config.cfg is: only a regular file is read (a named pipe or a
// device is refused at once, never waited on), and it is replaced with the
// documents' safe save, which keeps its inode, its other names, its owner and
// its mode. Every key of the window goes through here, never through a
// QSettings on the file itself.
//
// The file is read when the object is made. sync() (and the destructor) writes
// only the keys set or removed through this object over the file as it is on
// disk at that moment, so two copies of the program keep each other's keys.
class IniSettings {
public:
    // `disk` null: the real disk.
    explicit IniSettings(std::string path, SettingsDisk* disk = nullptr);
    ~IniSettings();
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    QVariant value(const QString& key, const QVariant& defaultValue = {}) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes the waiting changes; "" or a message naming the file and the reason.
    // A file that cannot be read is left as it is.
    std::string sync();

    // Why the file could not be read when the object was made, else "".
    const std::string& readError() const { return readError_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    SettingsDisk* disk_;
    QVariantMap values_;
    std::map<QString, std::optional<QVariant>> changes_;
    std::string readError_;
};

} // namespace qm
