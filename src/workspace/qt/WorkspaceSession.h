// The window's workspace on the real disk, with the watcher that keeps it current.
#pragma once

#include "platform/PlatformFileSystem.h"
#include "platform/PlatformFolders.h"
#include "workspace/Workspace.h"
#include "workspace/qt/WorkspaceWatcher.h"

namespace qm {

class WorkspaceSession {
public:
    WorkspaceSession() : workspace_(fs_, folders_), watcher_(workspace_) {}

    Workspace& workspace() { return workspace_; }
    WorkspaceWatcher& watcher() { return watcher_; }

private:
    platform::PlatformFileSystem fs_;
    platform::PlatformFolders folders_;
    Workspace workspace_;
    WorkspaceWatcher watcher_;
};

} // namespace qm
