// The About box: the program's name, a notice and the developers over a background that changes ten times a
// second.
#pragma once

#include "mainwindow/AboutColours.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace qm {

// A tool window outside the task bar. Every activation starts the colour timer;
// closing stops it, and the box is discarded (see LazyWindow).
class Help : public QWidget {
public:
    static constexpr const char* NoticeText = "Quillmark, a script editor for the POL game "
                                              "server.\nFor eScript programs and include files.";
    static constexpr const char* DevelopersText = "The Quillmark project and its contributors.";

    explicit Help(QWidget* parent = nullptr);

    void Load();
    // The window's background colour now.
    Colour Background() const;
    int Ticks() const { return ticks_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* DveloperLabel = nullptr;
    QPlainTextEdit* DevelopersList = nullptr;
    QTimer* Timer = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Tick();
    void SetBackground(Colour colour);

    AboutColours colours_;
    int ticks_ = 0;
};

} // namespace qm
