// What the script view's widget tests share: a text of numbered lines, a view shown with the keys, and keys
// typed as a user types them.
#pragma once

#include "editor/qt/QtScriptView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace qm::test {

// "line 1" to "line n", CR LF between.
inline std::string NumberedLines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) s += "\r\n";
        s += "line " + std::to_string(i);
    }
    return s;
}

// The events a change left behind, handled.
inline void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The view at 400 x 300, shown in an active window with the keys (call under ASSERT_NO_FATAL_FAILURE).
inline void ShowWithTheKeys(QtScriptView& box) {
    box.resize(400, 300);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.SetFocus();
}

// A key as a user types it: press and release go to the widget with the focus.
inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
inline void Type(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace qm::test
