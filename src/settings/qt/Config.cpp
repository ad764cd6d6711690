// The configuration dialog's controls at their design places in twips, and their Click handlers.
#include "settings/qt/Config.h"

#include "base/GuardedSteps.h"
#include "base/Twips.h"
#include "documents/qt/DisplayName.h"
#include "editor/POLSyntax.h"
#include "editor/qt/ByteCodec.h"
#include "platform/AppExePath.h"
#include "platform/FileAssociation.h"
#include "settings/Catalogue.h"
#include "settings/ConfigRules.h"
#include "settings/ImportCommand.h"
#include "settings/qt/ConfigDialogs.h"
#include "settings/qt/VbControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>

#include <algorithm>

namespace qm {

namespace {

// The window's inner size in twips, 1440 to the inch: at 96 dpi 6345 by 4635 becomes 423 by 309
// pixels. The tab control placed at 120 with a width of 6135 ends at 6255 and so fits inside.
constexpr int InnerWidth = 6345;
constexpr int InnerHeight = 4635;

#ifdef _WIN32
constexpr bool WindowsRules = true;
#else
constexpr bool WindowsRules = false;
#endif

// Catalogue texts are single bytes in Windows-1252, shown glyph for glyph.
QString TextOfBytes(std::string_view bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    // Plain char may be signed, so without the cast a byte such as 0xE9 would reach CharOfByte as
    // a negative number.
    for (char c : bytes)
        out += CharOfByte(static_cast<unsigned char>(c));
    return out;
}

// The way back from TextOfBytes, one byte for each UTF-16 unit. Text from the input boxes goes
// through here before it is tested or stored, because the catalogue works on bytes.
std::string BytesOfText(const QString& text) {
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (QChar c : text)
        out += char(ByteOfChar(c));
    return out;
}

// Takes the family from the application's font for this kind of widget; size and bold weight alone
// come from the design.
QFont DesignFont(const QWidget* w, double points) {
    QFont font = QApplication::font(w);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Left, top, width and height are twips relative to the widget's parent, each converted with the
// widget's own horizontal or vertical dpi. Returning the widget lets a control be created, placed
// and stored in one expression.
template <class W> W* Place(W* w, int left, int top, int width, int height) {
    const double dx = w->logicalDpiX(), dy = w->logicalDpiY();
    w->setGeometry(TwipsToPixels(left, dx), TwipsToPixels(top, dy), TwipsToPixels(width, dx),
                   TwipsToPixels(height, dy));
    return w;
}

void Name(QObject* o, const QString& name) {
    o->setObjectName(name);
}

// Widgets draw their text with different palette roles: line edits and lists use Text, labels
// WindowText, buttons ButtonText. Setting all three lets one helper serve each kind of control.
void SetTextColour(QWidget* w, Colour c) {
    QPalette p = w->palette();
    const QColor colour(RedOf(c), GreenOf(c), BlueOf(c));
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

QLabel* BorderedLabel(QWidget* parent, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setFont(DesignFont(label, 8.25));
    return label;
}

} // namespace

// BuildPages has to come before Connect, which hooks up the controls through the pointers
// BuildPages stores. The values are not filled in here; that is the work of Load.
Config::Config(ConfigContext context, QWidget* parent) : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Config"));
    setWindowTitle(QStringLiteral("Configuration:"));
    // Fixed border, a close box, no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Escape closes it as its close box does, closing routine and all.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With the window as its context the shortcut works whichever control of the dialog has the
    // focus.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    setFixedSize(TwipsToPixels(InnerWidth, logicalDpiX()), TwipsToPixels(InnerHeight, logicalDpiY()));
    BuildPages();
    Connect();
}

Config::~Config() = default;

// Each control gets a parent, and the pages get theirs from addTab, so Qt deletes them all
// together with the dialog. The pointers kept in members do not own anything.
void Config::BuildPages() {
    SSTab = Place(new QTabWidget(this), 120, 120, 6135, 4455);
    Name(SSTab, QStringLiteral("SSTab"));
    auto* general = new QWidget;
    auto* paths = new QWidget;
    auto* colours = new QWidget;
    auto* functions = new QWidget;
    SSTab->addTab(general, QStringLiteral("General Options:"));
    SSTab->addTab(paths, QStringLiteral("Set Paths:"));
    SSTab->addTab(colours, QStringLiteral("Set Colors:"));
    SSTab->addTab(functions, QStringLiteral("Functions:"));

    // Page 0: the four options and the note.
    const char* checkCaptions[] = {"AutoComplete", "Show Args", "Associated with .src files",
                                   "Associated with .inc files"};
    // Left, top, width and height of each box in twips, in the order of the captions. That order
    // is also the index that CheckClick and the record's Options use.
    const int checkPlaces[][4] = {
        {2040, 840, 1815, 255}, {2040, 1200, 1815, 255}, {2040, 1440, 2055, 495}, {2040, 1920, 2055, 495}};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(checkCaptions[i]), general);
        Name(box, QStringLiteral("Check%1").arg(i));
        box->setFont(DesignFont(box, 9.75));
        Place(box, checkPlaces[i][0], checkPlaces[i][1], checkPlaces[i][2], checkPlaces[i][3]);
        // The design widths fit the original's narrower font; a caption is never cut.
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
        CheckBoxes[std::size_t(i)] = box;
    }
    auto* note = Place(new QGroupBox(QStringLiteral("Note:"), general), 240, 2760, 5415, 1095);
    note->setFont(DesignFont(note, 9.75));
    NoteLabel = new QLabel(QString::fromLatin1(NoteText), note);
    Name(NoteLabel, QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    NoteLabel->setFont(DesignFont(NoteLabel, 8.25));
    SetTextColour(NoteLabel, 0x0000FF);
    Place(NoteLabel, 240, 240, 4935, 615); // 480, 3000 on the page

    // Page 1: three paths.
    const char* pathCaptions[] = {"Pol Server (pol.exe)", "UO Client ", "(eCompile.exe)"};
    for (int i = 0; i < 3; ++i) {
        const int top = 600 + 360 * i;
        QLabel* caption = Place(BorderedLabel(paths, pathCaptions[i]), 120, top, 1815, 255);
        auto* box = Place(new QLineEdit(paths), 1920, top, 2775, 285);
        // The design widths fit the original's narrower font; a caption is never cut, and
        // its box gives up the room it needs.
        const int need = caption->sizeHint().width() - caption->width();
        // Example at 96 dpi: the caption starts at pixel 8 and is 121 wide. If its text needs 140,
        // it grows to end at pixel 147, and the box moves from 128 to 149. The box's right edge
        // stays at 313, so its width drops from 185 to 164 and the Search button keeps its place.
        if (need > 0) {
            caption->resize(caption->width() + need, caption->height());
            const int left = std::max(box->x(), caption->geometry().right() + 2);
            box->setGeometry(left, box->y(), box->geometry().right() + 1 - left, box->height());
        }
        Name(box, QStringLiteral("Path%1").arg(i));
        // The box shows a display form of the path, while PathText returns the bytes kept in
        // pathBytes_. Typed text would not reach those bytes, so a path can be changed only
        // through SetPathText.
        box->setReadOnly(true);
        box->setFont(DesignFont(box, 8.25));
        Path[std::size_t(i)] = box;
        auto* search = Place(new QPushButton(QStringLiteral("Search"), paths), 4800, top, 855, 255);
        Name(search, QStringLiteral("SearchPath%1").arg(i));
        search->setFont(DesignFont(search, 8.25));
        SearchPath[std::size_t(i)] = search;
    }

    // Page 2: five colour rows.
    const char* colourCaptions[] = {"Operators:", "Reserved Words :", "Functions:", "Strings:", "Comments:"};
    for (int i = 0; i < 5; ++i) {
        const int top = 360 + 360 * i;
        // The five buttons share one parent, which makes Qt keep just one of them checked. Their
        // index is the row number that colorIndex_ holds.
        auto* option = Place(new QRadioButton(colours), 600, top, 375, 195);
        Name(option, QStringLiteral("ColorOpt%1").arg(i));
        ColorOpt[std::size_t(i)] = option;
        Place(BorderedLabel(colours, colourCaptions[i]), 960, top, 1815, 255);
        auto* swatch = Place(new QLabel(colours), 2880, top, 495, 255);
        Name(swatch, QStringLiteral("SeeColor%1").arg(i));
        // Needed for the swatch to paint its Window colour, which is the palette role SetSeeColor
        // changes; a label otherwise leaves its background to the parent.
        swatch->setAutoFillBackground(true);
        SeeColorBox[std::size_t(i)] = swatch;
    }
    // setChecked sends no clicked signal, so this marks the row without touching colorIndex_. Load
    // sets the index to 0 to match.
    ColorOpt[0]->setChecked(true);
    ShowPalette = Place(new QPushButton(QStringLiteral("Show Palette"), colours), 3840, 600, 1695, 495);
    Name(ShowPalette, QStringLiteral("ShowPalette"));
    ShowPalette->setFont(DesignFont(ShowPalette, 9.75));
    DefaultColors = Place(new QPushButton(QStringLiteral("Default"), colours), 3840, 1200, 1695, 495);
    Name(DefaultColors, QStringLiteral("DefaultColors"));
    DefaultColors->setFont(DesignFont(DefaultColors, 9.75));

    // Page 3: the function editor and the catalogue.
    Place(BorderedLabel(functions, "Name:"), 120, 240, 735, 255);
    FunctionName = Place(new QLineEdit(functions), 1320, 240, 3495, 285);
    Name(FunctionName, QStringLiteral("FunctionName"));
    FunctionName->setFont(DesignFont(FunctionName, 8.25));
    SetTextColour(FunctionName, 0x000000);
    LabelPos = Place(BorderedLabel(functions, ""), 4920, 360, 855, 255);
    Name(LabelPos, QStringLiteral("LabelPos"));
    Place(BorderedLabel(functions, "Args:"), 120, 720, 495, 255);
    ArgsName = Place(new QLineEdit(functions), 720, 720, 1575, 285);
    Name(ArgsName, QStringLiteral("ArgsName"));
    ArgsTip = Place(new QComboBox(functions), 2280, 720, 2055, 315);
    Name(ArgsTip, QStringLiteral("ArgsTip"));
    // Editable, so that ListArgsClick can show a type from the catalogue that is not among the
    // entries offered. NoInsert keeps typed text out of the list: row i must stay
    // ArgsTipEntries[i], because AddFunctionClick uses the row as an index into that array.
    ArgsTip->setEditable(true);
    ArgsTip->setInsertPolicy(QComboBox::NoInsert);
    for (const char* type : ArgsTipEntries)
        ArgsTip->addItem(QString::fromLatin1(type));
    SetTextColour(ArgsTip, 0xFF0000);
    AddFunction = Place(new QPushButton(QStringLiteral("Add"), functions), 4440, 720, 1095, 315);
    Name(AddFunction, QStringLiteral("AddFunction"));
    ListArgs = Place(new QListWidget(functions), 120, 1080, 4695, 645);
    Name(ListArgs, QStringLiteral("ListArgs"));
    ListArgs->setFont(DesignFont(ListArgs, 8.25));
    SetTextColour(ListArgs, 0xFF0000);
    DelFunction = Place(new QPushButton(QStringLiteral("Delete"), functions), 4920, 1200, 735, 435);
    Name(DelFunction, QStringLiteral("DelFunction"));
    AddToList = Place(new QPushButton(QStringLiteral("Add To The List"), functions), 1560, 1800, 2535, 255);
    Name(AddToList, QStringLiteral("AddToList"));
    AddToList->setFont(DesignFont(AddToList, 8.25));
    FuncNum = Place(BorderedLabel(functions, "0:0"), 3240, 0, 975, 255);
    Name(FuncNum, QStringLiteral("FuncNum"));
    ListFunctions = Place(new QListWidget(functions), 120, 2280, 5655, 1230);
    Name(ListFunctions, QStringLiteral("ListFunctions"));
    // Lets the view measure one row and use its height for the others, which keeps a long
    // catalogue quick to fill. It requires rows of equal height.
    ListFunctions->setUniformItemSizes(true);
    SetTextColour(ListFunctions, 0x0040C0);
    Command1 = Place(new QPushButton(QStringLiteral("Delete"), functions), 1320, 3600, 3015, 315);
    Name(Command1, QStringLiteral("Command1"));
    Command1->setFont(DesignFont(Command1, 8.25));
    // POL declares its built-in functions in its module files; one click brings them all.
    ImportModules = Place(new QPushButton(QStringLiteral("Import..."), functions), 4440, 3600, 1335, 315);
    Name(ImportModules, QStringLiteral("ImportModules"));
    ImportModules->setToolTip(QStringLiteral("Add the functions declared in POL's module files (*.em)"));

    // A new dialog shows the catalogue page.
    SSTab->setCurrentIndex(3);
}

void Config::Connect() {
    for (int i = 0; i < 4; ++i)
        OnCheckClick(CheckBoxes[std::size_t(i)], this, [this, i] { CheckClick(i); });
    for (int i = 0; i < 3; ++i)
        connect(SearchPath[std::size_t(i)], &QPushButton::clicked, this, [this, i] { SearchPathClick(i); });
    // The clicked signal reports a user's choice and not a setChecked call, so the row number
    // follows the user alone.
    for (int i = 0; i < 5; ++i)
        connect(ColorOpt[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { colorIndex_ = i; });
    connect(ShowPalette, &QPushButton::clicked, this, [this] { ShowPaletteClick(); });
    connect(DefaultColors, &QPushButton::clicked, this, [this] { DefaultColorsClick(); });
    connect(AddFunction, &QPushButton::clicked, this, [this] { AddFunctionClick(); });
    connect(DelFunction, &QPushButton::clicked, this, [this] { DelFunctionClick(); });
    connect(AddToList, &QPushButton::clicked, this, [this] { AddToListClick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
    connect(ImportModules, &QPushButton::clicked, this, [this] { ImportModulesClick(); });
    // A list's Click comes with every selection the user makes, by mouse or by key. Focus
    // alone (Tab into the list makes a row current, unselected) is no selection.
    const auto selected = [](QListWidget* list) {
        const QListWidgetItem* item = list->currentItem();
        return item && item->isSelected();
    };
    // Two signals are needed: itemClicked also covers a click on the row that is already selected,
    // and itemSelectionChanged covers the keys. A click on a new row sends both, so ListArgsClick
    // and ListFunctionsClick must give the same result when they run twice in a row. They do,
    // because they refill the input controls from the entry.
    connect(ListArgs, &QListWidget::itemClicked, this, [this] { ListArgsClick(); });
    connect(ListArgs, &QListWidget::itemSelectionChanged, this, [this, selected] {
        if (!programmatic_ && selected(ListArgs)) ListArgsClick();
    });
    connect(ListFunctions, &QListWidget::itemClicked, this, [this] { ListFunctionsClick(); });
    connect(ListFunctions, &QListWidget::itemSelectionChanged, this, [this, selected] {
        if (!programmatic_ && selected(ListFunctions)) ListFunctionsClick();
    });
}

// The catalogue is shown before the position label is set, as the label counts the rows of
// ListFunctions. The label is written here as " 0:250" for 250 entries; UpdateLabelPos would give
// "-1:250", since nothing is selected yet.
void Config::Load() {
    const GuardedStep steps[] = {
        {"Show the settings", [this] { context_.settings->ShowConfig(); }},
        {"First colour row", [this] { colorIndex_ = 0; }},
        {"First argument type", [this] { ArgsTip->setCurrentIndex(0); }},
        {"Show the catalogue", [this] { context_.catalogue->ShowFunctions(); }},
        {"Position label",
         [this] { LabelPos->setText(QStringLiteral(" 0:") + QString::number(ListFunctions->count())); }},
    };
    RunGuardedSteps(steps);
}

// The order matters. ReadConfig brings the dialog's values into the record that ApplyColors and
// SaveConfig then use, and ReadFunctions does the same for SaveFunctions. The editor is refreshed
// last, when it already has the new colours.
void Config::QueryUnload() {
    POLSyntax* editor = context_.editor;
    const GuardedStep steps[] = {
        {"ReadConfig", [this] { context_.settings->ReadConfig(); }},
        {"ApplyColors", [this] { context_.settings->ApplyColors(); }},
        {"SaveConfig", [this] { context_.settings->SaveConfig(); }},
        {"ReadFunctions", [this] { context_.catalogue->ReadFunctions(); }},
        {"SaveFunctions", [this] { context_.catalogue->SaveFunctions(); }},
        {"Recolour the text",
         [editor] {
             if (editor) editor->Refresh();
         }},
    };
    RunGuardedSteps(steps);
}

// Closing cannot be refused or used to discard changes: whatever the dialog holds is read and
// saved first, then the event is accepted.
void Config::closeEvent(QCloseEvent* event) {
    QueryUnload();
    event->accept();
}

// Answers from the stored value instead of the label's palette, so ReadConfig gets back exactly
// the number ShowConfig put in and can tell an unchanged colour from a changed one.
Colour Config::SeeColor(int index) const {
    return swatches_.at(std::size_t(index));
}

void Config::SetSeeColor(int index, Colour colour) {
    swatches_.at(std::size_t(index)) = colour;
    QLabel* swatch = SeeColorBox[std::size_t(index)];
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    swatch->setPalette(p);
}

std::string Config::PathText(int index) const {
    return pathBytes_.at(std::size_t(index));
}

void Config::SetPathText(int index, const std::string& text) {
    // The box shows the bytes; the bytes themselves are what is stored.
    pathBytes_.at(std::size_t(index)) = text;
    Path.at(std::size_t(index))->setText(DisplayName(text));
}

int Config::Check(int index) const {
    return CheckValue(CheckBoxes.at(std::size_t(index)));
}

void Config::SetCheck(int index, int value) {
    SetCheckValue(CheckBoxes.at(std::size_t(index)), value);
}

// Establishes the rule the click handlers rely on: row i of ListFunctions shows entries_[i]. The
// entries are therefore sorted before the rows are made, and each later insertion, replacement or
// deletion has to be made in both.
void Config::FillFunctions(std::vector<std::string> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return CatalogueLess(a, b); });
    QStringList texts;
    texts.reserve(qsizetype(entries.size()));
    for (const std::string& e : entries)
        texts << TextOfBytes(e);
    // Clearing a list with a selected row sends a selection change. The flag mutes
    // ListFunctionsClick meanwhile, which would otherwise index entries_ while it still holds the
    // old entries.
    programmatic_ = true;
    ListFunctions->clear();
    ListFunctions->addItems(texts);
    programmatic_ = false;
    entries_ = std::move(entries);
}

// One index serves both the bytes and the visible row, which keeps them in step. It is found in
// entries_ before the insertion.
void Config::AddFunctionEntry(const std::string& entry) {
    const std::size_t at = CatalogueInsertIndex(entries_, entry);
    entries_.insert(entries_.begin() + std::ptrdiff_t(at), entry);
    programmatic_ = true;
    ListFunctions->insertItem(int(at), TextOfBytes(entry));
    programmatic_ = false;
}

std::vector<std::string> Config::FunctionEntries() const {
    return entries_;
}

void Config::SetFuncNum(const std::string& caption) {
    FuncNum->setText(QString::fromLatin1(caption.c_str()));
}

// Splits an entry such as Name(a,b) into the name box and one ListArgs row for each argument. The
// rows are appended, so the caller has to clear ListArgs first, as ListFunctionsClick does.
void Config::getFunc(const std::string& func) {
    const Signature s = SplitSignature(func);
    FunctionName->setText(TextOfBytes(s.name));
    programmatic_ = true;
    for (const std::string& arg : s.args)
        ListArgs->addItem(TextOfBytes(arg));
    programmatic_ = false;
}

// Changes the name alone. Arguments already listed and the selected catalogue entry stay, and the
// next AddToListClick combines them with this name.
void Config::SetFunctionNameText(const std::string& bytes) {
    FunctionName->setText(TextOfBytes(bytes));
}

// Takes effect at once, without waiting for the dialog to close: boxes 0 and 1 switch the editor's
// options, 2 and 3 the file associations. It also runs when SetCheck changes a box, so showing
// saved settings can trigger it.
void Config::CheckClick(int index) {
    const int value = Check(index);
    switch (index) {
    case 0:
        if (context_.editor) context_.editor->vocab().SetEnabledAutoComplete(std::int16_t(value));
        break;
    case 1:
        if (context_.editor) context_.editor->vocab().SetEnabledShowFunc(std::int16_t(value));
        break;
    default: {
        if (!context_.association) break;
        const std::string extension = index == 2 ? "src" : "inc";
        const std::string type = index == 2 ? "eScript File" : "Include File";
        // A check box value can be 0, 1 or 2; 1 makes the association, and both others remove it.
        if (value == 1)
            context_.association->Associate(extension, AppExePath(), type);
        else
            context_.association->Unassociate(extension, type);
    }
    }
}

// Changes just the row's path in the dialog. The record and Config.cfg get it when the dialog
// closes, and each early return leaves the previous path standing.
void Config::SearchPathClick(int index) {
    if (!context_.dialogs) return;
    const PathSearch search = PathSearchOf(index, WindowsRules);
    std::string result = context_.dialogs->OpenFileName("Open", search.filter, search.proposedName);
    // Like the common dialog, a cancel leaves the proposed name behind.
    if (result.empty()) result = search.proposedName;
    // The path is a byte string, so decodeName turns it into Qt's form of a file name first. A
    // file that does not exist counts as not executable.
    const bool executable = QFileInfo(QFile::decodeName(result.c_str())).isExecutable();
    if (!SearchPathAccepts(index, result, WindowsRules, executable)) return;
    // Config.cfg keeps 100 bytes a path: a longer one would be cut to another file.
    if (result.size() > ConfigRecord::TextFieldSize) {
        // Reached from 101 bytes on; a path of exactly 100 fills its field with no padding and is
        // accepted.
        context_.dialogs->Message("The path " + result + " is " + std::to_string(result.size()) +
                                  " bytes long; the settings keep at most " +
                                  std::to_string(ConfigRecord::TextFieldSize) +
                                  ". Move the program to a shorter path and choose it again.");
        return;
    }
    SetPathText(index, result);
}

// The colour dialog starts from the swatch of the row chosen last, and its answer goes back to
// that same row.
void Config::ShowPaletteClick() {
    if (!context_.dialogs) return;
    // A cancelled colour dialog leaves the swatch as it was.
    if (const std::optional<Colour> chosen = context_.dialogs->ChooseColour(SeeColor(colorIndex_)))
        SetSeeColor(colorIndex_, *chosen);
}

// Resets the swatches, not the record: the editor and the file get the default colours through
// ReadConfig when the dialog closes. The chosen row stays as it is.
void Config::DefaultColorsClick() {
    for (int i = 0; i < 5; ++i)
        SetSeeColor(i, DefaultColours.values[std::size_t(i)]);
}

// Adds an argument to ListArgs, not a function to the catalogue. With the name "x" and the first
// type chosen, the new row reads "x as Integer".
void Config::AddFunctionClick() {
    const int type = ArgsTip->currentIndex();
    // A typed type name is no selected entry.
    if (ArgsName->text().isEmpty() || type < 0 || ArgsTip->currentText() != ArgsTip->itemText(type)) return;
    // Testing the name is enough, because the type comes from the fixed entries, which hold none
    // of the separators.
    if (HoldsCatalogueSeparator(BytesOfText(ArgsName->text()))) {
        RefuseSeparators("An argument name");
        return;
    }
    ListArgs->addItem(
        TextOfBytes(ArgumentEntry(BytesOfText(ArgsName->text()), ArgsTipEntries[std::size_t(type)])));
}

void Config::RefuseSeparators(const char* what) {
    // The catalogue's format has no escaping: such an entry would give every
    // function after it the argument tip of the one before.
    if (context_.dialogs)
        context_.dialogs->Message(std::string(what) + " cannot hold \"(\", \",\" or \";\".");
}

// Removes the selected argument row; a row that is merely current is left alone.
void Config::DelFunctionClick() {
    QListWidgetItem* item = ListArgs->currentItem();
    if (!item || !item->isSelected()) return;
    // Deleting the item makes the list move on to a neighbouring row. Muted, that does not
    // overwrite the name and type boxes, and with the current row set to -1 a second press of
    // Delete removes nothing more.
    programmatic_ = true;
    delete item;
    ListArgs->setCurrentRow(-1);
    programmatic_ = false;
}

// Splits the row back into the two input controls: "x as Integer" puts "x" into the name box and
// "Integer" into the type box. A row without " as " leaves the type box empty.
void Config::ListArgsClick() {
    QListWidgetItem* item = ListArgs->currentItem();
    if (!item || item->text().isEmpty()) return;
    const auto [name, type] = SplitArgumentEntry(BytesOfText(item->text()));
    ArgsName->setText(TextOfBytes(name));
    ArgsTip->setCurrentText(TextOfBytes(type));
}

void Config::AddToListClick() {
    std::vector<std::string> args;
    // The order of the rows becomes the order of the arguments. Trimming removes the blank that
    // some listed types end with, so "d as Dictionary " enters the signature as "d as Dictionary".
    for (int i = 0; i < ListArgs->count(); ++i)
        args.push_back(TrimSpaces(BytesOfText(ListArgs->item(i)->text())));
    const std::string name = BytesOfText(FunctionName->text());
    if (HoldsCatalogueSeparator(name)) {
        RefuseSeparators("A function name");
        return;
    }
    const std::string signature = BuildSignature(name, args);
    const int row = ListFunctions->currentRow();
    QListWidgetItem* selected = ListFunctions->currentItem();
    // With "Foo(a)" selected, the name "Foo" replaces that entry where it stands, while "Bar" is
    // added as a new one in its sorted place. The comparison minds letter case. The selection is
    // tested first because row is -1 when there is no current item, and entries_ must not be
    // indexed with that.
    if (selected && selected->isSelected() && entries_[std::size_t(row)].rfind(name, 0) == 0) {
        // In place, as the list box replaces a selected entry's text.
        entries_[std::size_t(row)] = signature;
        selected->setText(TextOfBytes(signature));
    } else {
        AddFunctionEntry(signature);
    }
    UpdateLabelPos();
}

void Config::ListFunctionsClick() {
    QListWidgetItem* item = ListFunctions->currentItem();
    if (!item) return;
    // Takes the stored bytes instead of the row's text, so no conversion to glyphs and back comes
    // between the catalogue and getFunc.
    const std::string entry = entries_[std::size_t(ListFunctions->currentRow())];
    FunctionName->clear();
    programmatic_ = true;
    ListArgs->clear();
    programmatic_ = false;
    ListFunctions->setToolTip(item->text());
    getFunc(entry);
    UpdateLabelPos();
}

// The row number is read before the item is deleted, since the current row can change with it. The
// entry and its row go together, or later rows would show one function and edit another.
void Config::Command1Click() {
    QListWidgetItem* item = ListFunctions->currentItem();
    if (!item || !item->isSelected()) return;
    const int row = ListFunctions->currentRow();
    programmatic_ = true;
    entries_.erase(entries_.begin() + row);
    delete item;
    ListFunctions->setCurrentRow(-1);
    ListFunctions->clearSelection();
    programmatic_ = false;
    UpdateLabelPos();
}

void Config::ImportModulesClick() {
    if (!context_.dialogs) return;
    const std::string folder = context_.dialogs->ChooseFolder("Import POL module files");
    if (folder.empty()) return;
    // The merge works on a copy in the catalogue's form, with one empty element at the end. When
    // it fails, the list and entries_ are as they were.
    std::vector<std::string> lines = entries_;
    lines.emplace_back();
    const std::size_t before = entries_.size();
    ImportResult result = ImportModuleFolder(folder, lines);
    if (!result.error.empty()) {
        context_.dialogs->Message(result.error);
        return;
    }
    // New entries stand behind the old ones. With three entries and two new names the loop runs
    // from index 3, adds both in their sorted places and skips the empty element at the end.
    // Functions whose names were already there keep their entries.
    for (std::size_t i = before; i < lines.size(); ++i)
        if (!lines[i].empty()) AddFunctionEntry(lines[i]);
    UpdateLabelPos();
}

// The position counts from zero: the first of 250 entries gives "0:250". A row that is current but
// not selected counts as none and gives "-1:250".
void Config::UpdateLabelPos() {
    const QListWidgetItem* item = ListFunctions->currentItem();
    const int position = item && item->isSelected() ? ListFunctions->currentRow() : -1;
    LabelPos->setText(QString::fromStdString(LabelPosText(position, ListFunctions->count())));
}

} // namespace qm
