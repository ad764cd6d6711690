// The file panel on screen: drive list, folder tree and the folder's scripts with their icons.
#pragma once

#include "base/Event.h"
#include "documents/FileBrowser.h"

#include <QFileSystemWatcher>
#include <QFrame>
#include <QIcon>
#include <QTimer>

#include <memory>
#include <string>

class QComboBox;
class QListWidget;
class QTreeWidget;

namespace qm {

// Mirrors a FileBrowser and hands the user's picks to it. The shown folder is
// watched, so files created or removed there (a Save As, another program) show up
// without the folder being chosen again.
class FileBrowserWidget : public QFrame {
public:
    // Browses the real disk.
    explicit FileBrowserWidget(QWidget* parent = nullptr);
    explicit FileBrowserWidget(std::unique_ptr<Folders> folders, QWidget* parent = nullptr);
    ~FileBrowserWidget() override;

    FileBrowser& Browser() { return *browser_; }

    QComboBox* DriverSearch() const { return drives_; }
    QTreeWidget* DirSearch() const { return dirs_; }
    QListWidget* ListView() const { return files_; }

    // The image list's pictures: FileBrowser::SourceImage or OtherImage.
    static QIcon Image(int index);

    // The folder list shows our own folder pictures, which cost no look-up in
    // the desktop's icon theme; from this call on the style's (the theme's), asked once.
    void AskIconTheme();

    // A file of the list was double-clicked (or Enter pressed on it): its full path
    // and its name. The owner opens it.
    Event<std::string, std::string> OnFileDClick;
    // A drive or folder the user picked could not be read: why, in words. The
    // browser stayed where it was.
    Event<std::string> OnProblem;

    // The panel's design size, 2415 x 9375 twips; it may be made wider.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Sync();
    void SyncDrives();
    void Watch();
    // Runs a move the user asked for; a failure is reported and shown undone.
    void Try(const std::function<void()>& move);
    void OnDiskChange();

    std::unique_ptr<Folders> folders_;
    std::unique_ptr<FileBrowser> browser_;
    Connection changed_;
    QComboBox* drives_ = nullptr;
    QTreeWidget* dirs_ = nullptr;
    QListWidget* files_ = nullptr;
    QFileSystemWatcher watcher_;
    // A save renames a temporary into place: one refresh for the burst of changes.
    QTimer settle_;
    QString shownFolder_;
    QIcon folderIcon_;
    QIcon openIcon_;
};

} // namespace qm
