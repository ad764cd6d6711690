// Find in Files on a thread of its own, and its lines in the Output: panel.
#include "mainwindow/qt/FindInFilesRun.h"

#include "editor/qt/ByteCodec.h"
#include "tools/qt/ShellControlWidget.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace qm {

namespace {

// Runs a search on a worker thread and lists its hits as links in the output panel. The worker
// pushes each file's hits into a mutex-guarded Shared block; Drain, on the window's thread, moves
// them to pending_ and writes them out in short passes, and Finish adds the closing lines. A
// non-null shared_ means a search is running, and dropping it disowns the worker, which keeps its
// own reference and ends unheard. Each link carries an index into places_, which eventFilter uses
// to raise the panel's message click. The panel, pending_ and places_ are touched on the window's
// thread only.
const QString kLinkPrefix = QStringLiteral("find:");

QString PathText(const std::string& path) {
    return QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
}

} // namespace

FindInFilesRun::FindInFilesRun(ShellControlWidget& panel, QObject* parent) : QObject(parent), panel_(panel) {
    drain_.setInterval(10);
    connect(&drain_, &QTimer::timeout, this, &FindInFilesRun::Drain);
    // A compile that takes the panel over ends the listing: its lines are not
    // to be mixed with the compiler's.
    connect(panel_.OutPut()->document(), &QTextDocument::contentsChanged, this, [this] {
        // The run's own edits arrive here as well; writing_ tells them from another writer's.
        if (writing_ || !shared_) return;
        shared_->stop = true;
        shared_.reset();
        pending_.clear();
        places_.clear();
        drain_.stop();
    });
    // Ahead of the panel's own filter, which knows only the compiler's messages.
    panel_.OutPut()->installEventFilter(this);
    // In a scrolling text box mouse events go to the viewport and key events to the box itself, so
    // both need the filter.
    panel_.OutPut()->viewport()->installEventFilter(this);
}

// The workers call back into this object, so it must outlast them. Searches replaced earlier had
// their stop flag set when they were dropped, so only the current one still needs it.
FindInFilesRun::~FindInFilesRun() {
    if (shared_) shared_->stop = true;
    for (const std::unique_ptr<QThread>& thread : threads_)
        thread->wait();
}

void FindInFilesRun::Start(const FindInFilesQuery& query, std::vector<OpenText> open) {
    if (shared_) {
        // The first search goes on to its end by itself, unheard.
        shared_->stop = true;
        shared_.reset();
    }
    // Only finished threads may go, since destroying a running QThread aborts the program; a
    // replaced search still winding down stays until a later Start or the destructor.
    std::erase_if(threads_, [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
    pending_.clear();
    pendingHit_ = 0;
    places_.clear();
    filesListed_ = 0;
    stopped_ = false;
    lines_ = 0;
    QPlainTextEdit* out = panel_.OutPut();
    const QScopedValueRollback<bool> writing(writing_, true);
    out->clear();
    panel_.show();
    panel_.raise();
    QTextCursor cursor(out->document());
    cursor.insertText(
        QStringLiteral("Searching for \"%1\" in %2").arg(PlainUnicode(query.needle), PathText(query.folder)));
    ++lines_;

    shared_ = std::make_shared<Shared>();
    auto search = std::make_shared<const FindInFiles>(query, std::move(open));
    // The lambda holds its own references to the Shared block and the search, so a later Start can
    // drop shared_ while this worker still uses both.
    threads_.emplace_back(QThread::create([this, shared = shared_, search] {
        // Reading the files is most of the work, and the disk answers several at once.
        const unsigned threads = std::clamp(QThread::idealThreadCount(), 1, 8);
        FindInFilesSummary summary = search->Run(
            shared->stop,
            [&](FileHits&& hits) {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->queue.push_back(std::move(hits));
            },
            unsigned(threads));
        // Summary and flag are set under the lock that Drain reads them with, so done is not seen
        // without its summary.
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->summary = std::move(summary);
        shared->done = true;
        // The last lines go in at once rather than at the next tick. The run
        // waits for its threads before it goes, so it is there to be called.
        QMetaObject::invokeMethod(this, &FindInFilesRun::Drain, Qt::QueuedConnection);
    }));
    threads_.back()->start();
    drain_.start();
}

void FindInFilesRun::Stop() {
    if (!shared_) return;
    // The listing ends where it is, whether or not the search has read every
    // file yet: what is shown is what the summary counts.
    shared_->stop = true;
    stopped_ = true;
    pending_.clear();
    pendingHit_ = 0;
    // Finishes at once if the worker is already done. Otherwise the timer keeps polling, and
    // Running() stays true until the worker reports its end.
    Drain();
}

void FindInFilesRun::Drain() {
    if (!shared_) {
        drain_.stop();
        return;
    }
    bool done = false;
    FindInFilesSummary summary;
    {
        // The lock covers only moving the hits and copying the summary; inserting text under it
        // would hold up the search threads. After Stop, late hits are thrown away here.
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        if (!stopped_)
            for (FileHits& hits : shared_->queue)
                pending_.push_back(std::move(hits));
        shared_->queue.clear();
        done = shared_->done;
        if (done) summary = shared_->summary;
    }
    QPlainTextEdit* out = panel_.OutPut();
    QScrollBar* bar = out->verticalScrollBar();
    // Read before inserting, so the view follows new lines only if it was at the bottom; a user
    // who scrolled up is left there.
    const bool atEnd = bar->value() == bar->maximum();
    QElapsedTimer spent;
    spent.start();
    if (!pending_.empty()) {
        // Must outlive endEditBlock, where the document reports the change; otherwise the run
        // would take its own lines for a compile's and drop the search.
        const QScopedValueRollback<bool> writing(writing_, true);
        QTextCursor cursor(out->document());
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        QTextCharFormat link;
        link.setAnchor(true);
        link.setForeground(QColor(0, 0, 0xA0));
        link.setFontUnderline(true);
        // Whole files while the budget lasts, checked every few lines.
        int sinceCheck = 0;
        bool spentAll = false;
        while (!pending_.empty() && !spentAll) {
            FileHits& file = pending_.front();
            const QString path = PathText(file.path);
            // Counts a file at its first hit only, so one spread over several passes counts once.
            if (pendingHit_ == 0) ++filesListed_;
            while (pendingHit_ < file.hits.size() && !spentAll) {
                const FileHit& hit = file.hits[pendingHit_++];
                // The index is taken before the push: the first hit links to "find:0" and its
                // place becomes places_[0].
                link.setAnchorHref(kLinkPrefix + QString::number(places_.size()));
                places_.push_back({file.path, hit.line, hit.column});
                cursor.insertBlock();
                cursor.insertText(QStringLiteral("%1:%2:%3: ").arg(path).arg(hit.line).arg(hit.column) +
                                      PlainUnicode(hit.lineText),
                                  link);
                ++lines_;
                // Reading the clock every 16 lines keeps its cost low, and a pass overruns
                // budgetMs by at most that many lines. The counter runs on across files.
                if (++sinceCheck == 16) {
                    sinceCheck = 0;
                    spentAll = spent.elapsed() >= budgetMs;
                }
            }
            // The file stays at the front with pendingHit_ kept: if 32 of 50 hits are shown, the
            // next pass resumes at index 32.
            if (pendingHit_ < file.hits.size()) break;
            pending_.pop_front();
            pendingHit_ = 0;
        }
        cursor.endEditBlock();
        if (atEnd) bar->setValue(bar->maximum());
    }
    // A finished search may still have hits waiting; the timer then goes on until they are listed.
    if (done && pending_.empty()) {
        // The worker may have found more than was shown. With 40 lines listed from 3 files, the
        // summary says 40 and 3 whatever the search counted.
        if (stopped_) {
            summary.stopped = true;
            summary.matches = std::int64_t(places_.size());
            summary.filesMatched = filesListed_;
        }
        Finish(summary);
    }
}

void FindInFilesRun::Finish(const FindInFilesSummary& summary) {
    drain_.stop();
    // May free the Shared block, so `summary` must not point into it; Drain passes its own copy.
    // Running() is already false when ShowStatus and Finished are called.
    shared_.reset();
    QPlainTextEdit* out = panel_.OutPut();
    const QScopedValueRollback<bool> writing(writing_, true);
    QTextCursor cursor(out->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat notice;
    notice.setFontItalic(true);
    const auto line = [&](const QString& text) {
        cursor.insertBlock();
        cursor.insertText(text, notice);
        ++lines_;
    };
    if (summary.stopped) line(QStringLiteral("The search was stopped."));
    for (const std::string& reason : summary.unreadable)
        line(QStringLiteral("Not searched: ") + PathText(reason));
    if (summary.binarySkipped > 0)
        line(summary.binarySkipped == 1
                 ? QStringLiteral("1 binary file skipped")
                 : QStringLiteral("%1 binary files skipped").arg(summary.binarySkipped));
    const QString last = QString::fromStdString(SummaryLine(summary));
    line(last);
    out->verticalScrollBar()->setValue(out->verticalScrollBar()->maximum());
    if (ShowStatus) ShowStatus(last);
    emit Finished();
}

// Escape is swallowed only while a search runs, and a click only when it hits a valid link; other
// events pass on.
bool FindInFilesRun::eventFilter(QObject* watched, QEvent* event) {
    QPlainTextEdit* out = panel_.OutPut();
    if (watched == out && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Running()) {
        Stop();
        return true;
    }
    if (watched == out->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        const QString href = out->anchorAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && href.startsWith(kLinkPrefix)) {
            bool ok = false;
            const qsizetype index = href.mid(kLinkPrefix.size()).toLongLong(&ok);
            // Once another writer has ended the listing places_ is empty, so a leftover link fails
            // this check.
            if (ok && index >= 0 && index < qsizetype(places_.size())) {
                // Copied because a handler that starts a new search would clear places_ during the
                // call.
                Place place = places_[std::size_t(index)];
                panel_.OnMessageClick.Raise(place.path, place.line, place.column);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qm
