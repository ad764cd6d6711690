// The About box at its design place and size, in twips at 96 dots per inch.
#include "mainwindow/qt/Help.h"

#include "base/Twips.h"
#include "mainwindow/qt/DesignFont.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace qm {

namespace {

// Builds the fixed-size About box from labels and a read-only text field, and keeps changing its
// background colour while a timer runs. The constructor creates the timer without starting it,
// Load sets the first colour, and activating the window starts the ticking. Each timeout goes
// through Tick, which takes the next colour from colours_ and hands it to SetBackground. The
// window's palette holds the current colour, so Background reads it back from there. Closing the
// window stops the timer.
int Px(int twips) {
    return TwipsToPixels(twips, 96.0);
}

QColor ToQColor(Colour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, Colour colour, const QFont& font,
                  bool border) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(font);
    // Transparent: the window's colour shows behind the text.
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    label->setPalette(palette);
    if (border) {
        // A single black line, whatever the text's colour: a box drawn sunken
        // takes its two edges from Dark and Light.
        palette.setColor(QPalette::Dark, Qt::black);
        palette.setColor(QPalette::Light, Qt::black);
        // The palette here is a copy, so the label takes on the black edges only through this
        // second setPalette.
        label->setPalette(palette);
        label->setFrameShape(QFrame::Box);
        label->setFrameShadow(QFrame::Sunken);
        label->setLineWidth(1);
        label->setMidLineWidth(0);
    }
    return label;
}

} // namespace

Help::Help(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Help"));
    // A tool window is kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("About..."));
    // At 15 twips to the pixel this is position 600, 195 and size 320 by 440 pixels.
    setGeometry(Px(9000), Px(2925), Px(4800), Px(6600));
    // Pins minimum and maximum to the size just set, since the children have fixed places and no
    // layout would move them.
    setFixedSize(Px(4800), Px(6600));
    setAutoFillBackground(true);

    Label1 = MakeLabel(this, "Label1", QStringLiteral("Quillmark V1.0.0 Beta2"), RGB(255, 0, 0),
                       DesignFont("Verdana", 15, true), true);
    Label1->setGeometry(Px(0), Px(120), Px(4695), Px(495));
    Label2 = MakeLabel(this, "Label2", QString::fromLatin1(NoticeText), RGB(0, 0, 0),
                       DesignFont("MS Sans Serif", 9.75, true), true);
    Label2->setGeometry(Px(240), Px(720), Px(4335), Px(1095));
    DveloperLabel = MakeLabel(this, "DveloperLabel", QStringLiteral("Developers List:"), RGB(255, 255, 0),
                              DesignFont("Comic Sans MS", 15.75, true), false);
    DveloperLabel->setGeometry(Px(120), Px(1920), Px(4575), Px(495));

    DevelopersList = new QPlainTextEdit(this);
    DevelopersList->setObjectName(QStringLiteral("DevelopersList"));
    DevelopersList->setReadOnly(true);
    DevelopersList->setPlainText(QString::fromLatin1(DevelopersText));
    DevelopersList->setFont(DesignFont("Comic Sans MS", 9.75, true));
    QPalette listPalette = DevelopersList->palette();
    listPalette.setColor(QPalette::Base, ToQColor(RGB(255, 128, 0)));
    listPalette.setColor(QPalette::Text, Qt::black);
    DevelopersList->setPalette(listPalette);
    DevelopersList->setGeometry(Px(120), Px(2400), Px(4575), Px(3975));

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(AboutColours::IntervalMs);
    // With the window as context object, the connection ends when the window is destroyed, so no
    // tick reaches a dead one.
    connect(Timer, &QTimer::timeout, this, [this] { Tick(); });
}

// Only the background goes back to the start colour; colours_ and ticks_ carry on from where they
// stood.
void Help::Load() {
    Timer->stop();
    SetBackground(AboutColours::Start);
}

Colour Help::Background() const {
    const QColor c = palette().color(QPalette::Window);
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

// Changes the Window role alone and keeps the rest of the palette. The colour gets painted because
// the constructor turned on autoFillBackground.
void Help::SetBackground(Colour colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    setPalette(p);
}

void Help::Tick() {
    ++ticks_;
    SetBackground(colours_.Next());
}

// Starting a timer that already runs restarts its interval, so repeated activations never double
// the ticks. The event must still reach QWidget::event, which dispatches to handlers such as
// closeEvent.
bool Help::event(QEvent* event) {
    // The Activate event: the timer runs from every activation on, also while
    // another window has the focus later.
    if (event->type() == QEvent::WindowActivate) Timer->start();
    return QWidget::event(event);
}

void Help::closeEvent(QCloseEvent* event) {
    Timer->stop();
    event->accept();
}

} // namespace qm
