// The main window's status bar: the current path, and the INS, NUM and CAPS lamps it keeps itself.
#pragma once

#include "platform/Platform.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <functional>

namespace qm {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    // Where the keyboard lamps come from; replaceable so tests need no keyboard.
    using LampSource = std::function<platform::LockKeyLamps()>;

    explicit StatusBar(QWidget* parent = nullptr);
    ~StatusBar() override;

    // Panels count from 1, as the program addresses them: 1 the path, 2 INS,
    // 3 NUM, 4 CAPS, and 5 the caret's "Ln 12, Col 5". Any other number gives null.
    QLabel* Panel(int number) const;
    static constexpr int PanelCount = 5;

    // The INS lamp shows whether the script box inserts (on) or types over
    // (off); the box's owner passes on each switch of the box's mode.
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool on);

    void SetLampSource(LampSource source);
    // Reads the keyboard now instead of at the next tick.
    void UpdateLamps();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyPanelSizes();

    QLabel* panels_[PanelCount] = {};
    bool insertMode_ = true;
    LampSource lampSource_;
    QTimer lampTimer_;
};

} // namespace qm
