// Two habits of the original toolkit that start-up and every dialog rely on: check boxes set from code,
// lazily loaded windows.
#pragma once

#include <QCheckBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace qm {

// A check box's value as the settings store it: 0 off, 1 on, 2 greyed.
int CheckValue(const QCheckBox* box);

// Sets the value from code. The box's Click action (see OnCheckClick) runs when
// the value changes and not when it stays the same, as when the user clicks.
// A value other than 0, 1 or 2 is refused with std::invalid_argument and leaves
// the box as it was; start-up's guarded steps then skip the rest of that step.
void SetCheckValue(QCheckBox* box, int value);

// Connects `action` as the box's Click: it runs on every change of the value,
// whether a user's click or SetCheckValue made it. `context` ends the connection.
QMetaObject::Connection OnCheckClick(QCheckBox* box, QObject* context, std::function<void()> action);

// A secondary window that exists only once something touches it. Get() creates
// the window on first use and runs its Load() before handing it out; once the
// window has been closed it is discarded, and the next Get() makes a fresh one.
// T is a QWidget with a `void Load()`.
template <class T> class LazyWindow {
public:
    using Factory = std::function<T*()>;

    explicit LazyWindow(Factory create = [] { return new T(); }) : create_(std::move(create)) {}
    LazyWindow(const LazyWindow&) = delete;
    LazyWindow& operator=(const LazyWindow&) = delete;
    ~LazyWindow() { delete window_.data(); }

    T* Get() {
        if (!Exists()) {
            // A window closed in this same handler is still waiting for its
            // deferred delete; it no longer counts.
            window_ = create_();
            window_->setAttribute(Qt::WA_DeleteOnClose);
            window_->Load();
        }
        return window_.data();
    }

    // Whether the window is loaded, without loading it.
    bool Exists() const {
        // Qt clears WA_DeleteOnClose when an accepted close schedules the delete.
        return window_ && window_->testAttribute(Qt::WA_DeleteOnClose);
    }

    // Closes (and so discards) the window if it exists; a window never loaded stays unloaded.
    // Returns false when the window refused to close.
    bool Close() {
        if (!Exists()) return true;
        return window_->close();
    }

private:
    Factory create_;
    QPointer<T> window_;
};

} // namespace qm
