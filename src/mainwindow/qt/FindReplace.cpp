// The Find/Replace window at its design places, in twips at 96 dots per inch.
#include "mainwindow/qt/FindReplace.h"

#include "base/Cp1252.h"
#include "base/Twips.h"
#include "editor/POLSyntax.h"
#include "mainwindow/qt/DesignFont.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <optional>
#include <string>

namespace qm {

namespace {

int Px(int twips) {
    return TwipsToPixels(twips, 96.0);
}

void Put(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// A caption wider than its designed place (a fallback font runs wider than the
// one it stands in for) is set in a narrower cut of the same font.
void FitCaption(QLabel* label) {
    QFont font = label->font();
    for (int stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->width()) break;
        font.setStretch(stretch);
        label->setFont(font);
    }
}

// What the user typed as the editor's bytes; nothing when a character has no
// byte, since the script cannot hold it and the '?' that would stand for it
// would find and replace real question marks.
std::optional<std::string> EditorBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        const int byte = UnicodeToCp1252(ch.unicode());
        if (byte < 0 || ch.isSurrogate()) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

} // namespace

FindReplace::FindReplace(POLSyntax& editor, QWidget& owner)
    : QWidget(nullptr), editor_(editor), owner_(owner) {
    setObjectName(QStringLiteral("FindReplace"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setFixedSize(Px(6990), Px(930));
    const QFont bold = DesignFont("MS Sans Serif", 8.25, true);
    const QFont plain = DesignFont("MS Sans Serif", 8.25, false);
    setFont(plain);

    Frame2 = new QGroupBox(QStringLiteral("Direccion:"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFont(bold);
    Frame2->setStyleSheet(QStringLiteral("QGroupBox { color: #0000ff; }"));
    Put(Frame2, 120, 0, 1335, 855);
    auto* directions = new QWidget(Frame2);
    Put(directions, 120, 240, 1335 - 240, 855 - 240);
    Option1 = new QRadioButton(QStringLiteral("UP"), directions);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("DOWN"), directions);
    Option2->setObjectName(QStringLiteral("Option2"));
    for (QRadioButton* option : {Option1, Option2}) {
        option->setFont(bold);
        // The style sheet above is for the caption only.
        option->setStyleSheet(QStringLiteral("color: palette(window-text);"));
    }
    Put(Option1, 0, 0, 735, 255);
    Put(Option2, 0, 240, 975, 195);

    FrameFind = new QGroupBox(this);
    FrameFind->setObjectName(QStringLiteral("FrameFind"));
    Put(FrameFind, 1440, 0, 5415, 855);
    auto* rows = new QWidget(FrameFind);
    Put(rows, 120, 240, 5415 - 240, 855 - 240);
    Label3 = new QLabel(QStringLiteral("Find What?"), rows);
    Label3->setObjectName(QStringLiteral("Label3"));
    Put(Label3, 120, 0, 975, 255);
    TextToFind = new QLineEdit(rows);
    TextToFind->setObjectName(QStringLiteral("TextToFind"));
    Put(TextToFind, 1200, 0, 2175, 285);
    Find = new QPushButton(QStringLiteral("Find"), rows);
    Find->setObjectName(QStringLiteral("Find"));
    Put(Find, 3600, 0, 1335, 255);
    Label2 = new QLabel(QStringLiteral("Replace With:"), rows);
    Label2->setObjectName(QStringLiteral("Label2"));
    Put(Label2, 0, 240, 1095, 255);
    TextToReplace = new QLineEdit(rows);
    TextToReplace->setObjectName(QStringLiteral("TextToReplace"));
    Put(TextToReplace, 1200, 240, 2175, 285);
    Replace = new QPushButton(QStringLiteral("Replace"), rows);
    Replace->setObjectName(QStringLiteral("Replace"));
    Put(Replace, 3600, 240, 1335, 315);

    // The text boxes first, then the direction, then the buttons: Tab in the
    // search text must not land on a button, where typing on would be lost.
    setTabOrder(TextToFind, TextToReplace);
    setTabOrder(TextToReplace, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Find);
    setTabOrder(Find, Replace);

    FitCaption(Label3);
    FitCaption(Label2);

    connect(Find, &QPushButton::clicked, this, [this] { FindClick(); });
    connect(Replace, &QPushButton::clicked, this, [this] { ReplaceClick(); });
    // Enter in the search text is a press of Find.
    connect(TextToFind, &QLineEdit::returnPressed, this, [this] { FindClick(); });
    connect(TextToReplace, &QLineEdit::returnPressed, this, [this] { ReplaceClick(); });
}

void FindReplace::Load() {
    TextToFind->clear();
    TextToReplace->clear();
    Option2->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(TextToReplace),
                       static_cast<QWidget*>(Replace)})
        w->setVisible(false);
}

void FindReplace::ShowWindow() {
    owner_.setEnabled(false);
    if (QScreen* screen = owner_.screen() ? owner_.screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Kept above the main window without being its child: a child would be
    // disabled along with it.
    winId();
    if (QWindow* ownerWindow = owner_.window()->windowHandle())
        windowHandle()->setTransientParent(ownerWindow);
    show();
    raise();
    activateWindow();
    TextToFind->setFocus();
}

void FindReplace::ShowFind() {
    // The replace row stays as it is: only closing hides it again.
    ShowWindow();
}

void FindReplace::ShowReplace() {
    ShowWindow();
    Replace->setVisible(true);
    TextToReplace->setVisible(true);
    Label2->setVisible(true);
}

void FindReplace::FindClick() {
    const std::optional<std::string> find = EditorBytes(TextToFind->text());
    if (!find) return;
    editor_.FindText(*find, Option2->isChecked(), "");
}

void FindReplace::ReplaceClick() {
    const std::optional<std::string> find = EditorBytes(TextToFind->text());
    const std::optional<std::string> replace = EditorBytes(TextToReplace->text());
    if (!find || !replace) return;
    editor_.FindText(*find, Option2->isChecked(), *replace);
}

void FindReplace::closeEvent(QCloseEvent* event) {
    owner_.setEnabled(true);
    owner_.activateWindow();
    event->accept();
}

void FindReplace::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qm
