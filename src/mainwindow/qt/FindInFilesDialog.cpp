// The Find in Files window, laid out by Qt's form layout.
#include "mainwindow/qt/FindInFilesDialog.h"

#include "base/Cp1252.h"
#include "editor/qt/ByteCodec.h"
#include "mainwindow/SearchMemory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

// Collects a search from the boxes and hands it on through OnFind; it does no searching itself.
// Open refills the boxes from the shared search memory, Query turns them into a FindInFilesQuery,
// and FindClicked joins the two by remembering the text, closing the window and passing the query
// on. The two option boxes write straight into the memory when toggled, and Query reads the
// options back from there. The folder follows the caller's suggestion until the user picks or
// types one.
FindInFilesDialog::FindInFilesDialog(SearchMemory& memory, QWidget* parent)
    : QDialog(parent), memory_(memory) {
    setObjectName(QStringLiteral("FindInFiles"));
    setWindowTitle(QStringLiteral("Find in Files"));
    SearchText = new QComboBox(this);
    SearchText->setObjectName(QStringLiteral("SearchText"));
    SearchText->setEditable(true);
    SearchText->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes from its list by default, which would turn a typed "foo"
    // into an earlier "foobar".
    SearchText->setCompleter(nullptr);
    SearchText->setMinimumWidth(320);
    MatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    WholeWord = new QCheckBox(QStringLiteral("Whole word"), this);
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    Folder = new QLineEdit(this);
    Folder->setObjectName(QStringLiteral("Folder"));
    Browse = new QPushButton(QStringLiteral("Browse..."), this);
    Browse->setObjectName(QStringLiteral("Browse"));
    // Dialog buttons are auto-default unless told otherwise; without this, Enter with the focus on
    // Browse would open the folder dialog instead of pressing Find.
    Browse->setAutoDefault(false);
    Patterns = new QLineEdit(
        QString::fromLatin1(DefaultFilePatterns.data(), qsizetype(DefaultFilePatterns.size())), this);
    Patterns->setObjectName(QStringLiteral("Patterns"));
    Subfolders = new QCheckBox(QStringLiteral("Subfolders"), this);
    Subfolders->setObjectName(QStringLiteral("Subfolders"));
    Subfolders->setChecked(true);
    auto* buttons = new QDialogButtonBox(this);
    FindButton = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    FindButton->setObjectName(QStringLiteral("Find"));
    FindButton->setDefault(true);
    CloseButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    CloseButton->setObjectName(QStringLiteral("Close"));
    CloseButton->setAutoDefault(false);

    auto* options = new QHBoxLayout;
    options->addWidget(MatchCase);
    options->addWidget(WholeWord);
    options->addStretch();
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Folder, 1);
    folderRow->addWidget(Browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Find what:"), SearchText);
    form->addRow(QString(), options);
    form->addRow(QStringLiteral("Folder:"), folderRow);
    form->addRow(QStringLiteral("File patterns:"), Patterns);
    form->addRow(QString(), Subfolders);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The text boxes and their options in reading order, then the buttons.
    setTabOrder(SearchText, MatchCase);
    setTabOrder(MatchCase, WholeWord);
    setTabOrder(WholeWord, Folder);
    setTabOrder(Folder, Browse);
    setTabOrder(Browse, Patterns);
    setTabOrder(Patterns, Subfolders);
    setTabOrder(Subfolders, FindButton);
    setTabOrder(FindButton, CloseButton);

    AskFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Find in Files"), start);
    };
    connect(Browse, &QPushButton::clicked, this, [this] {
        const QString chosen = AskFolder ? AskFolder(Folder->text()) : QString();
        // A cancelled folder dialog returns an empty string, which leaves both the folder and
        // folderChosen_ as they were.
        if (chosen.isEmpty()) return;
        Folder->setText(chosen);
        folderChosen_ = true;
    });
    // textEdited fires for the user's typing but not for setText, so the folder that Open fills in
    // does not count as chosen.
    connect(Folder, &QLineEdit::textEdited, this, [this] { folderChosen_ = true; });
    connect(FindButton, &QPushButton::clicked, this, [this] { FindClicked(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(MatchCase, &QCheckBox::toggled, this, [this](bool on) {
        memory_.options.matchCase = on;
        if (MemoryChanged) MemoryChanged();
    });
    connect(WholeWord, &QCheckBox::toggled, this, [this](bool on) {
        memory_.options.wholeWord = on;
        if (MemoryChanged) MemoryChanged();
    });
}

void FindInFilesDialog::Open(const QString& seed, const QString& folder) {
    // Saved first because clear() also empties the edit line; without a seed, this text is put
    // back once the list is filled.
    const QString typed = SearchText->currentText();
    SearchText->clear();
    for (const std::string& text : memory_.History())
        SearchText->addItem(PlainUnicode(text));
    SearchText->setEditText(seed.isEmpty() ? typed : seed);
    SearchText->lineEdit()->selectAll();
    {
        // Unblocked, setChecked would fire toggled and report a memory change when the boxes are
        // merely catching up with options set elsewhere.
        const QSignalBlocker quietCase(MatchCase), quietWord(WholeWord);
        MatchCase->setChecked(memory_.options.matchCase);
        WholeWord->setChecked(memory_.options.wholeWord);
    }
    // A folder the user chose survives later calls, but one that was emptied gives way to the
    // suggestion again.
    if (!folderChosen_ || Folder->text().isEmpty()) Folder->setText(folder);
    show();
    raise();
    activateWindow();
    SearchText->setFocus();
}

std::optional<FindInFilesQuery> FindInFilesDialog::Query() const {
    FindInFilesQuery query;
    // The needle is built in Windows-1252, one byte per character: the euro sign U+20AC becomes
    // 0x80, while a Cyrillic letter has no byte and rejects the whole search. A character outside
    // the basic plane arrives as two surrogates and is rejected too.
    for (QChar ch : SearchText->currentText()) {
        const int byte = UnicodeToCp1252(ch.unicode());
        if (byte < 0 || ch.isSurrogate()) return std::nullopt;
        query.needle += static_cast<char>(byte);
    }
    if (query.needle.empty()) return std::nullopt;
    query.options = memory_.options;
    const QByteArray folder = Folder->text().trimmed().toLocal8Bit();
    query.folder = folder.toStdString();
    query.patterns = Patterns->text().toStdString();
    query.subfolders = Subfolders->isChecked();
    return query;
}

// An unusable text leaves the window open for correction. Otherwise accept() hides it before
// OnFind runs, so the handler can move the focus elsewhere without this window in front.
void FindInFilesDialog::FindClicked() {
    const std::optional<FindInFilesQuery> query = Query();
    if (!query) {
        if (OnNothingToFind) OnNothingToFind();
        return;
    }
    if (memory_.Remember(query->needle) && MemoryChanged) MemoryChanged();
    accept();
    if (OnFind) OnFind(*query);
}

} // namespace qm
