/*
 * Keeps an INI file's keys in memory and merges changes back into the file on request. The
 * constructor fills values_ once, and lookups are answered from there alone. Setting or removing a
 * key updates values_ at once and notes the change in changes_. sync() reads the file again,
 * applies just those changes and writes the result through disk_; it does not reload values_, so
 * keys another program added stay unseen here.
 */
#include "settings/qt/IniSettings.h"

#include "platform/FileIO.h"
#include "platform/ProgramFiles.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace qm {

namespace {

SettingsDisk& RealDisk() {
    static PlatformSettingsDisk disk;
    return disk;
}

// QSettings parses and writes the format, on a private copy of the bytes: it
// never opens the real file.
class PrivateCopy {
public:
    // The file closes when the constructor returns, so the bytes are flushed before QSettings
    // opens the path.
    explicit PrivateCopy(const std::string& bytes) {
        if (!dir_.isValid()) return;
        path_ = dir_.filePath(QStringLiteral("Quillmark.ini"));
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(bytes.data(), qint64(bytes.size()));
    }
    bool ok() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    std::string Bytes() const {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }

private:
    // Deletes the folder with this object, so a QSettings on the copy has to be gone first.
    QTemporaryDir dir_;
    QString path_;
};

} // namespace

IniSettings::IniSettings(std::string path, SettingsDisk* disk)
    : path_(std::move(path)), disk_(disk ? disk : &RealDisk()) {
    const SettingsDisk::Contents file = disk_->Read(path_);
    if (file.state == SettingsDisk::State::Unreadable) readError_ = file.error;
    // A file that is neither read nor unreadable sets no error: values_ stays empty and lookups
    // give their defaults.
    if (file.state != SettingsDisk::State::Read) return;
    PrivateCopy copy(file.bytes);
    if (!copy.ok()) return;
    const QSettings settings(copy.path(), QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        values_.insert(key, settings.value(key));
}

IniSettings::~IniSettings() {
    // The message is lost here; a caller that needs to know of a failure calls sync() beforehand.
    sync();
}

QVariant IniSettings::value(const QString& key, const QVariant& defaultValue) const {
    return values_.value(key, defaultValue);
}

bool IniSettings::contains(const QString& key) const {
    return values_.contains(key);
}

void IniSettings::setValue(const QString& key, const QVariant& value) {
    values_.insert(key, value);
    changes_[key] = value;
}

void IniSettings::remove(const QString& key) {
    values_.remove(key);
    // An empty optional marks a removal. Each key has one entry, so the last call wins: set, then
    // remove, ends as a removal.
    changes_[key] = std::nullopt;
}

std::string IniSettings::sync() {
    if (changes_.empty()) return "";
    const SettingsDisk::Contents now = disk_->Read(path_);
    if (now.state == SettingsDisk::State::Unreadable) return now.error;
    PrivateCopy copy(now.state == SettingsDisk::State::Read ? now.bytes : std::string());
    if (!copy.ok()) return "Cannot write " + path_ + ": no room for a temporary copy";
    {
        // The inner block ends this object before the copy's bytes are read back.
        QSettings settings(copy.path(), QSettings::IniFormat);
        for (const auto& [key, value] : changes_) {
            if (value)
                settings.setValue(key, *value);
            else
                settings.remove(key);
        }
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return "Cannot write " + path_ + ": no room for a temporary copy";
    }
    const std::string bytes = copy.Bytes();
    std::string error;
    // Identical bytes are not written again, but a file that did not exist is written in any case.
    if (now.state != SettingsDisk::State::Read || bytes != now.bytes) error = disk_->Write(path_, bytes);
    // What could not be written waits for the next sync.
    if (error.empty()) changes_.clear();
    return error;
}

} // namespace qm
