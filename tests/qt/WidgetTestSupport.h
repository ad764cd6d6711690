// What widget tests share: waiting for the event loop to bring a state about, and keys sent as a keyboard
// sends them.
#pragma once

#include <QApplication>
#include <QKeySequence>
#include <QString>
#include <QTest>

#include <chrono>
#include <functional>

namespace qm::test {

// Runs the event loop until done() holds, for at most `limit`; whether it came to hold.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(1000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        QTest::qWait(5);
    }
    return true;
}

// A key as a keyboard sends it: the press, then the release, each to whichever widget has the focus then
// (a press that closes the last window leaves the release nowhere to go).
inline void TypeToFocus(int key, const QString& text = QString(),
                        Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::KeyAction::Press, QApplication::focusWidget(), Qt::Key(key), text, mods);
    if (QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::KeyAction::Release, QApplication::focusWidget(), Qt::Key(key), text, mods);
}

// Each character of text as its key, capitals with Shift.
inline void TypeTextToFocus(const QString& text) {
    for (QChar c : text)
        TypeToFocus(QKeySequence(c)[0].key(), QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

} // namespace qm::test
