// Keeps the recovery copies of the unsaved documents as the user works, writes them all when the system asks
// the program to end, and offers what an earlier run left at the next start.
#pragma once

#include "base/Event.h"
#include "mainwindow/RecoveryCopies.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace qm {

class DocumentCommands;
class POLSyntax;
class RecoveryPrompts;

class RecoveryWatch : public QObject {
public:
    // A copy is written this long after the last edit.
    static constexpr int Delay = 2000;

    // All must outlive the watch. The copies live in `folder`.
    RecoveryWatch(DocumentCommands& documents, POLSyntax& editor, RecoveryPrompts& prompts,
                  std::string folder, QObject* parent = nullptr);
    // Removes this run's copies unless the run was ended by the system (or
    // ends by a crash, which runs no destructor): then they wait for the next.
    ~RecoveryWatch() override;

    // Asks about each copy an earlier run left, oldest first: restored, it is
    // the document's unsaved edit; discarded, it goes; Later keeps it.
    void OfferLeftWork();
    // Writes the copies due now, without waiting for the delay (`all`: every
    // one again).
    void KeepNow(bool all = false);
    // The run ends with nothing unsaved left to keep.
    void EndOfRun();

    // After SIGTERM or SIGHUP, once every copy is written: ends the program.
    std::function<void()> Terminated;
    // A copy that could not be written, said once a failure.
    std::function<void(const std::string&)> Report;

    const RecoveryCopies& Copies() const { return copies_; }
    QTimer& Timer() { return timer_; }

private:
    void OnTerminationRequest();

    DocumentCommands& documents_;
    RecoveryPrompts& prompts_;
    RecoveryCopies copies_;
    QTimer timer_;
    QSocketNotifier* requests_ = nullptr;
    std::vector<Connection> connections_;
    std::string lastFailure_;
    bool keepCopies_ = false;
};

} // namespace qm
