// QFileSystemWatcher's notices handed to the workspace as "changed", and the watched paths kept current.
#include "workspace/qt/WorkspaceWatcher.h"

#include <QMetaObject>
#include <QSet>
#include <QStringList>

namespace qm {

WorkspaceWatcher::WorkspaceWatcher(Workspace& workspace, QObject* parent)
    : QObject(parent), workspace_(workspace) {
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &WorkspaceWatcher::Notice);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &WorkspaceWatcher::Notice);
    connect(&settle_, &QTimer::timeout, this, [this] {
        workspace_.Setup(); // reads again now, so OnChanged reaches those that keep results
        Follow();
    });
    changed_ = workspace_.OnChanged.Connect([this] {
        QMetaObject::invokeMethod(
            this, [this] { Follow(); }, Qt::QueuedConnection);
    });
}

void WorkspaceWatcher::Notice(const QString& path) {
    workspace_.Changed(path.toStdString());
    settle_.start();
}

void WorkspaceWatcher::Follow() {
    QSet<QString> wanted;
    for (const std::string& path : workspace_.WatchedPaths())
        wanted.insert(QString::fromStdString(path));
    QStringList gone;
    for (const QString& path : watcher_.files() + watcher_.directories())
        if (!wanted.contains(path)) gone << path;
    if (!gone.isEmpty()) watcher_.removePaths(gone);
    QStringList added;
    const QStringList watched = watcher_.files() + watcher_.directories();
    for (const QString& path : wanted)
        if (!watched.contains(path)) added << path;
    // A path that is not there yet cannot be watched; its folder's notice brings it.
    if (!added.isEmpty()) watcher_.addPaths(added);
}

} // namespace qm
