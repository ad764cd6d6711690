// Keeps the shown script's world current: read again a moment after an edit, on a worker thread.
#pragma once

#include "editor/POLSyntax.h"
#include "platform/PlatformFileSystem.h"
#include "workspace/ScriptWorld.h"
#include "workspace/Workspace.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qm {

class WorldUpdater : public QObject {
    Q_OBJECT
public:
    // The pause after the last edit before the world is read again.
    static constexpr int DelayMs = 300;
    // Up to this size a script is read at once when a command needs its world and the
    // last reading is older than the text; a larger one waits for the worker.
    static constexpr std::int32_t ReadAtOnceBytes = 512 * 1024;

    WorldUpdater(POLSyntax& editor, Workspace& workspace, QObject* parent = nullptr);
    ~WorldUpdater() override;

    // The path of the script shown (empty for one never saved).
    std::function<std::string()> ScriptPath;

    // As last read; null before the first reading, and from the moment a whole
    // text came in (another script shown) until that text is read.
    std::shared_ptr<const ScriptWorld> Latest() const { return latest_; }
    // As the text is now: read at once when the last reading is older and the script small.
    std::shared_ptr<const ScriptWorld> Fresh();
    // True until a reading of the text as it is now is in.
    bool Stale() const { return readGeneration_ != generation_; }
    // Another script is shown, or the tree changed: read again soon.
    void Invalidate();

    DeclarationCache& Cache() { return cache_; }

    // Raised on the UI thread after each reading is in.
    Event<> Updated;

private:
    void Start();
    void Finished();

    POLSyntax& editor_;
    Workspace& workspace_;
    platform::PlatformFileSystem fs_;
    DeclarationCache cache_{fs_};
    QTimer delay_;
    QFutureWatcher<std::shared_ptr<const ScriptWorld>> watcher_;
    std::shared_ptr<const ScriptWorld> latest_;
    std::uint64_t generation_ = 1;
    std::uint64_t readGeneration_ = 0;
    std::uint64_t runningGeneration_ = 0;
    bool running_ = false;
    Connection edited_;
    Connection treeChanged_;
};

} // namespace qm
