// Readings started a moment after the last edit, one at a time, each on QtConcurrent's pool.
#include "completion/qt/WorldUpdater.h"

#include <QMetaObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace qm {

WorldUpdater::WorldUpdater(POLSyntax& editor, Workspace& workspace, QObject* parent)
    : QObject(parent), editor_(editor), workspace_(workspace) {
    delay_.setSingleShot(true);
    delay_.setInterval(DelayMs);
    connect(&delay_, &QTimer::timeout, this, &WorldUpdater::Start);
    connect(&watcher_, &QFutureWatcher<std::shared_ptr<const ScriptWorld>>::finished, this,
            &WorldUpdater::Finished);
    edited_ = editor_.Edited.Connect([this] {
        // The whole text came in at once (a script opened or shown again, all of
        // it replaced): the last reading is of a text that is gone. Its names
        // must not be offered meanwhile, and a long script's world costs megabytes.
        const TextEdit edit = editor_.RTB().LastEdit();
        // A long script's world takes milliseconds to free: that is done on the pool, not in the switch.
        if (edit.known && edit.start == 0 && edit.added == editor_.RTB().TextLength() && latest_)
            QThreadPool::globalInstance()->start([gone = std::move(latest_)]() mutable { gone.reset(); });
        Invalidate();
    });
    // Found on whichever thread asked the workspace: back to this one.
    treeChanged_ = workspace_.OnChanged.Connect([this] {
        QMetaObject::invokeMethod(
            this, [this] { Invalidate(); }, Qt::QueuedConnection);
    });
}

WorldUpdater::~WorldUpdater() {
    treeChanged_.Disconnect();
    watcher_.waitForFinished();
}

void WorldUpdater::Invalidate() {
    ++generation_;
    delay_.start();
}

void WorldUpdater::Start() {
    if (running_) return; // Finished starts the next one
    running_ = true;
    runningGeneration_ = generation_;
    std::string path = ScriptPath ? ScriptPath() : std::string();
    // The script's bytes as they are now, shared: the box copies them for itself should it change
    // while they are read, which ends before the includes are followed.
    SharedText text = editor_.ShareText();
    watcher_.setFuture(QtConcurrent::run([this, path = std::move(path), text = std::move(text)]() mutable {
        FileDeclarations script = ReadDeclarations(text.bytes);
        text = {};
        return ScriptWorld::Build(path, std::move(script), workspace_, cache_);
    }));
}

void WorldUpdater::Finished() {
    // The empty future set below says it is finished as well.
    if (!running_) return;
    running_ = false;
    std::shared_ptr<const ScriptWorld> read = watcher_.result();
    // The future would hold the world for as long as it is the last one run.
    watcher_.setFuture(QFuture<std::shared_ptr<const ScriptWorld>>());
    if (runningGeneration_ > readGeneration_) {
        latest_ = std::move(read);
        readGeneration_ = runningGeneration_;
    }
    if (Stale() && !delay_.isActive()) Start();
    Updated.Raise();
}

std::shared_ptr<const ScriptWorld> WorldUpdater::Fresh() {
    if (!Stale() && latest_) return latest_;
    if (editor_.RTB().TextLength() > ReadAtOnceBytes) return latest_;
    latest_ =
        ScriptWorld::Build(ScriptPath ? ScriptPath() : std::string(), editor_.Text(), workspace_, cache_);
    readGeneration_ = generation_;
    return latest_;
}

} // namespace qm
