// The Find/Replace window at its design places, in twips at 96 dots per inch.
#include "mainwindow/qt/FindReplace.h"

#include "base/Cp1252.h"
#include "base/Twips.h"
#include "editor/POLSyntax.h"
#include "editor/qt/QtScriptView.h"
#include "mainwindow/SearchMemory.h"
#include "mainwindow/qt/DesignFont.h"
#include "mainwindow/qt/FindDialogPlace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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

// The density is fixed, so 15 twips are always one pixel here: the window's 6990 by 930 twips
// become 466 by 62 pixels.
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
    // Each round measures the current font first and narrows it only if the text is still too
    // wide, so the widest cut that fits is kept. After the last cut nothing is measured again, and
    // a very long caption may still run over.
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

QString TextOfBytes(std::string_view bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes)
        text += QChar(char16_t(Cp1252ToUnicode(static_cast<unsigned char>(byte))));
    return text;
}

} // namespace

FindReplace::FindReplace(POLSyntax& editor, QWidget& owner, SearchMemory& memory)
    : QWidget(nullptr), editor_(editor), owner_(owner), memory_(memory) {
    setObjectName(QStringLiteral("FindReplace"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    // The designed window, and below it a row for the search's options and Replace All.
    setFixedSize(Px(6990), Px(1290));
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
    TextToFindList = new QComboBox(rows);
    TextToFindList->setObjectName(QStringLiteral("TextToFindList"));
    TextToFindList->setEditable(true);
    TextToFindList->setInsertPolicy(QComboBox::NoInsert);
    TextToFind = new QLineEdit(rows);
    TextToFind->setObjectName(QStringLiteral("TextToFind"));
    TextToFindList->setLineEdit(TextToFind);
    // Completing from the list would add to what is typed: a search for "foo"
    // would become one for an earlier "foobar".
    TextToFindList->setCompleter(nullptr);
    Put(TextToFindList, 1200, 0, 2175, 285);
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

    MatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    Put(MatchCase, 240, 900, 1455, 255);
    WholeWord = new QCheckBox(QStringLiteral("Whole word"), this);
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    Put(WholeWord, 1800, 900, 1455, 255);
    ReplaceAll = new QPushButton(QStringLiteral("Replace All"), this);
    ReplaceAll->setObjectName(QStringLiteral("ReplaceAll"));
    // Under Replace.
    Put(ReplaceAll, 1440 + 120 + 3600, 900, 1335, 315);
    MatchCase->setChecked(memory_.options.matchCase);
    WholeWord->setChecked(memory_.options.wholeWord);
    connect(MatchCase, &QCheckBox::toggled, this, [this](bool on) {
        memory_.options.matchCase = on;
        if (MemoryChanged) MemoryChanged();
    });
    connect(WholeWord, &QCheckBox::toggled, this, [this](bool on) {
        memory_.options.wholeWord = on;
        if (MemoryChanged) MemoryChanged();
    });

    // The text boxes first, then the options and the direction, then the
    // buttons: Tab in the search text must not land on a button, where typing
    // on would be lost.
    setTabOrder(TextToFindList, TextToReplace);
    setTabOrder(TextToReplace, MatchCase);
    setTabOrder(MatchCase, WholeWord);
    setTabOrder(WholeWord, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Find);
    setTabOrder(Find, Replace);
    setTabOrder(Replace, ReplaceAll);

    FitCaption(Label3);
    FitCaption(Label2);

    connect(Find, &QPushButton::clicked, this, [this] { FindClick(); });
    connect(Replace, &QPushButton::clicked, this, [this] { ReplaceClick(); });
    connect(ReplaceAll, &QPushButton::clicked, this, [this] { ReplaceAllClick(); });
    // Enter in the search text is a press of Find, in the replacement one of
    // Replace. Taken before the boxes see it: the search text's list would hand
    // the key to its edit line a second time. The list holds the focus and hands
    // the typed keys to its edit line directly, past the line's filters.
    TextToFindList->installEventFilter(this);
    TextToFind->installEventFilter(this);
    TextToReplace->installEventFilter(this);
}

void FindReplace::Load() {
    TextToFind->clear();
    TextToReplace->clear();
    Option2->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(TextToReplace),
                       static_cast<QWidget*>(Replace), static_cast<QWidget*>(ReplaceAll)})
        w->setVisible(false);
    FillHistory();
}

void FindReplace::FillHistory() {
    const QString typed = TextToFind->text();
    TextToFindList->clear();
    for (const std::string& text : memory_.History())
        TextToFindList->addItem(TextOfBytes(text));
    // Filling the list put its first entry in the box.
    TextToFind->setText(typed);
}

void FindReplace::Remember(const std::string& text) {
    if (!memory_.Remember(TrimSpaces(text))) return;
    FillHistory();
    if (MemoryChanged) MemoryChanged();
}

void FindReplace::Say(const std::string& message) {
    if (ShowStatus) ShowStatus(QString::fromStdString(message));
}

void FindReplace::StepAside() {
    // The text found shows: the window does not stand over it.
    if (const auto* view = owner_.findChild<QtScriptView*>()) StepAsideFromSelection(*this, *view);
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
    // The keys may have searched since the window was last shown.
    FillHistory();
    // It opens on the selected line's text or the word at the caret, ready to be typed over.
    if (const std::string seed = SearchSeed(editor_); !seed.empty()) TextToFind->setText(TextOfBytes(seed));
    TextToFind->selectAll();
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
    ReplaceAll->setVisible(true);
    TextToReplace->setVisible(true);
    Label2->setVisible(true);
}

void FindReplace::FindClick() {
    const std::optional<std::string> find = EditorBytes(TextToFind->text());
    if (!find) return Say("Not found");
    const bool down = Option2->isChecked();
    const POLSyntax::FindReport report = editor_.FindText(*find, down, "", memory_.options);
    Remember(*find);
    Say(SearchMessage(report, down));
    StepAside();
}

void FindReplace::ReplaceClick() {
    const std::optional<std::string> find = EditorBytes(TextToFind->text());
    const std::optional<std::string> replace = EditorBytes(TextToReplace->text());
    if (!find || !replace) return Say("Not found");
    const bool down = Option2->isChecked();
    const POLSyntax::FindReport report = editor_.FindText(*find, down, *replace, memory_.options);
    Remember(*find);
    Say(SearchMessage(report, down));
    StepAside();
}

void FindReplace::ReplaceAllClick() {
    const std::optional<std::string> find = EditorBytes(TextToFind->text());
    const std::optional<std::string> replace = EditorBytes(TextToReplace->text());
    if (!find || !replace) return Say(ReplacedMessage(0));
    const std::int32_t count = editor_.ReplaceAll(*find, *replace, memory_.options);
    Remember(*find);
    Say(ReplacedMessage(count));
}

// The owner is enabled before it is activated, as a disabled window can't take the user's input.
void FindReplace::closeEvent(QCloseEvent* event) {
    owner_.setEnabled(true);
    owner_.activateWindow();
    event->accept();
}

bool FindReplace::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == TextToFind || watched == TextToFindList) FindClick();
            if (watched == TextToReplace) ReplaceClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Escape goes through close() so that closeEvent runs; merely hiding the window would leave the
// owner disabled. Other keys get Qt's usual handling.
void FindReplace::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qm
