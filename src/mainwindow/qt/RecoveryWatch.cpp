// The recovery copies' timer, the system's requests to end through a socket notifier, and the offer at start.
#include "mainwindow/qt/RecoveryWatch.h"

#include "editor/POLSyntax.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/RecoveryPrompts.h"
#include "platform/Signals.h"

#include <QSocketNotifier>

namespace qm {

RecoveryWatch::RecoveryWatch(DocumentCommands& documents, POLSyntax& editor, RecoveryPrompts& prompts,
                             std::string folder, QObject* parent)
    : QObject(parent), documents_(documents), prompts_(prompts), copies_(std::move(folder)) {
    timer_.setSingleShot(true);
    timer_.setInterval(Delay);
    connect(&timer_, &QTimer::timeout, this, [this] { KeepNow(); });
    // Starting a running timer begins its delay again: edits at 0 and 1.5 seconds give one write
    // at 3.5 seconds.
    connections_.push_back(editor.Edited.Connect([this] { timer_.start(); }));
    // Saved, closed or discarded: its copy goes at once; newly changed: one follows.
    connections_.push_back(documents_.DocumentsChanged.Connect([this] {
        const std::vector<std::uint64_t> ids = documents_.UnsavedIds();
        copies_.Prune(ids);
        // A timer already running is left alone, so a change in the documents does not put off a
        // write that is due.
        if (!ids.empty() && !timer_.isActive()) timer_.start();
    }));
    if (const int fd = platform::TerminationRequests(); fd >= 0) {
        requests_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(requests_, &QSocketNotifier::activated, this, [this] { OnTerminationRequest(); });
    }
}

RecoveryWatch::~RecoveryWatch() {
    if (!keepCopies_) copies_.RemoveAll();
}

void RecoveryWatch::KeepNow(bool all) {
    timer_.stop();
    const std::string failure = copies_.Keep(documents_.Unsaved(), all);
    // The same failure repeated on later writes is reported once. A success stores an empty text,
    // so the failure is reported again if it returns.
    if (!failure.empty() && failure != lastFailure_ && Report) Report(failure);
    lastFailure_ = failure;
}

void RecoveryWatch::EndOfRun() {
    // Stopped first, so that no pending write brings back a copy after the removal.
    timer_.stop();
    copies_.RemoveAll();
}

// The order matters: draining keeps the notifier from firing again for the same request, and the
// flag is set before Terminated, because the destructor would otherwise remove the copies just
// written.
void RecoveryWatch::OnTerminationRequest() {
    platform::DrainTerminationRequests();
    KeepNow(true);
    keepCopies_ = true;
    if (Terminated) Terminated();
}

void RecoveryWatch::OfferLeftWork() {
    for (const LeftWork& work : copies_.Left()) {
        // Work without a path is asked about by its name.
        switch (prompts_.AskRestoreUnsaved(work.path.empty() ? work.name : work.path, work.time)) {
        case RecoveryPrompts::Choice::Later:
            // This continues the loop and so skips Discard below, while a break leaves only the
            // switch and reaches it.
            continue;
        case RecoveryPrompts::Choice::Restore:
            // Kept until its text is safe in this run's own copy.
            if (!documents_.RestoreUnsaved(work.path, work.name, work.text)) continue;
            KeepNow();
            break;
        case RecoveryPrompts::Choice::Discard:
            break;
        }
        copies_.Discard(work);
    }
}

} // namespace qm
