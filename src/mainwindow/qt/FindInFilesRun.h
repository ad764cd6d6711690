// Find in Files off the window's thread, its results streamed into the Output: panel as links to their
// places.
#pragma once

#include "mainwindow/FindInFiles.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm {

class ShellControlWidget;

// The search runs on a thread of its own. What it finds waits in a queue
// that a timer on the window's thread empties a few milliseconds' worth at a
// time, so the window stays responsive however fast the hits come. Each hit is
// a line "path:line:col: text" of the panel, and clicking it goes to its place
// as clicking a compiler message does (the panel's OnMessageClick). A search
// started while one runs stops the first; Escape in the panel stops it; the
// last line says what was found and what was searched, and so does ShowStatus.
// Anything else that writes to the panel (a compile) ends the listing.
class FindInFilesRun : public QObject {
    Q_OBJECT
public:
    explicit FindInFilesRun(ShellControlWidget& panel, QObject* parent = nullptr);
    ~FindInFilesRun() override;

    void Start(const FindInFilesQuery& query, std::vector<OpenText> open);
    // Stops the search and its listing: the lines shown so far stay, with a
    // last line saying so and a summary that counts them.
    void Stop();
    bool Running() const { return shared_ != nullptr; }

    std::function<void(const QString& message)> ShowStatus;
    // How long one pass of the timer may spend putting lines in: the layout
    // and paint that follow it cost about as much again.
    int budgetMs = 4;

signals:
    // The last line is in the panel.
    void Finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shared {
        std::mutex mutex;
        std::deque<FileHits> queue;
        bool done = false;
        FindInFilesSummary summary;
        std::atomic<bool> stop{false};
    };
    struct Place {
        std::string path;
        std::int32_t line = 0;
        std::int32_t column = 0;
    };

    void Drain();
    void Finish(const FindInFilesSummary& summary);

    ShellControlWidget& panel_;
    std::shared_ptr<Shared> shared_;
    // Every search started and not yet ended, waited for when the run goes.
    std::vector<std::unique_ptr<QThread>> threads_;
    std::deque<FileHits> pending_;
    std::size_t pendingHit_ = 0; // hits of pending_.front() already shown
    std::vector<Place> places_;
    std::int64_t filesListed_ = 0; // files with a line in the panel
    bool stopped_ = false;         // Stop was asked: nothing more is listed
    int lines_ = 0;
    // True while the run itself writes to the panel.
    bool writing_ = false;
    QTimer drain_;
};

} // namespace qm
