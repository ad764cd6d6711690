// Keeps the status bar's lamps in step with the keyboard, the way the original bar's Ins/Num/Caps panels did.
#include "mainwindow/qt/StatusBar.h"

#include "base/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSizePolicy>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace qm {

namespace {

struct PanelDesign {
    const char* text;
    int widthTwips;
    int minWidthTwips;
};

constexpr PanelDesign PanelDesigns[StatusBar::PanelCount] = {
    {"", 10580, 5000},
    {"INS", 1440, 1440},
    {"NUM", 1440, 1440},
    {"CAPS", 1440, 1440},
    // An addition at the right of the designed four: the caret's line and column.
    {"", 2160, 1440},
};

// Lamps are polled as well as read on key events: a lock key pressed while
// another program has the focus changes the lamp too.
constexpr int LampPollMs = 250;

// The display Qt itself talks to, or null on Wayland, offscreen or Windows.
void* ToolkitDisplay() {
#if QT_CONFIG(xcb)
    if (auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->display();
#endif
    return nullptr;
}

// A panel wants its design width and gives way down to its minimum when the bar
// is too narrow for all of them.
class StatusPanel : public QLabel {
public:
    StatusPanel(const PanelDesign& design, QWidget* parent)
        : QLabel(QString::fromLatin1(design.text), parent) {
        design_ = design;
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        setTextFormat(Qt::PlainText);
        if (design.text[0] != '\0') setAlignment(Qt::AlignCenter);
    }
    QSize sizeHint() const override { return {Px(design_.widthTwips), QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        return {Px(design_.minWidthTwips), QLabel::minimumSizeHint().height()};
    }

private:
    int Px(int twips) const { return TwipsToPixels(twips, logicalDpiX()); }
    PanelDesign design_{};
};

} // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < PanelCount; ++i) {
        panels_[i] = new StatusPanel(PanelDesigns[i], this);
        panels_[i]->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i + 1));
        addWidget(panels_[i]);
    }
    ApplyPanelSizes();

    lampSource_ = [] { return platform::QueryLockKeyLamps(ToolkitDisplay()); };
    connect(&lampTimer_, &QTimer::timeout, this, &StatusBar::UpdateLamps);
    lampTimer_.start(LampPollMs);
    if (qApp) qApp->installEventFilter(this);
    UpdateLamps();
}

StatusBar::~StatusBar() {
    if (qApp) qApp->removeEventFilter(this);
}

QLabel* StatusBar::Panel(int number) const {
    return number >= 1 && number <= PanelCount ? panels_[number - 1] : nullptr;
}

void StatusBar::SetLampSource(LampSource source) {
    lampSource_ = std::move(source);
    UpdateLamps();
}

void StatusBar::SetInsertMode(bool on) {
    insertMode_ = on;
    UpdateLamps();
}

void StatusBar::UpdateLamps() {
    // A lamp the system cannot report shows as off: greyed, like an unlit lamp.
    platform::LockKeyLamps lamps = lampSource_ ? lampSource_() : platform::LockKeyLamps{};
    panels_[1]->setEnabled(insertMode_);
    panels_[2]->setEnabled(lamps.numLock == platform::KeyLamp::On);
    panels_[3]->setEnabled(lamps.capsLock == platform::KeyLamp::On);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    // A key from the keyboard reaches its top-level QWindow once before it is passed
    // on (and perhaps up the chain of parents) to widgets; count it there, whichever
    // widget then takes it.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWindowType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyRelease &&
            (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock)) {
            UpdateLamps();
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void StatusBar::ApplyPanelSizes() {
    setFixedHeight(TwipsToPixels(375, logicalDpiY()));
    for (QLabel* panel : panels_)
        panel->updateGeometry();
}

} // namespace qm
