// Tells the workspace when ecompile.cfg, a package root or a package changes on disk.
#pragma once

#include "workspace/Workspace.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace qm {

// Watches what the workspace's last reading names, and watches again after every change.
// Lives on the UI thread; the workspace's changes found on another thread reach it queued.
class WorkspaceWatcher : public QObject {
    Q_OBJECT
public:
    explicit WorkspaceWatcher(Workspace& workspace, QObject* parent = nullptr);

    // Watches what the workspace names now (after its first reading, or a new compiler).
    void Follow();

private:
    void Notice(const QString& path);

    Workspace& workspace_;
    QFileSystemWatcher watcher_;
    // Several notices of one save or copy become one new reading.
    QTimer settle_;
    Connection changed_;
};

} // namespace qm
