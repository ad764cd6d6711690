// Find in Files wired to the main window.
#include "mainwindow/qt/FindInFilesControls.h"

#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "documents/qt/FileBrowserWidget.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/Rtf.h"
#include "editor/qt/ByteCodec.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/SearchMemory.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FindInFilesDialog.h"
#include "mainwindow/qt/FindInFilesRun.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/FileIO.h"
#include "tools/qt/ShellControlWidget.h"
#include "workspace/Workspace.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace qm {

// Ties the Find in Files dialog to a background run that lists its hits in the shell panel. The
// dialog's Find lands in Start, which takes a snapshot of the open documents and hands it to the
// run with the query, then moves the focus to the output box. The run's closing summary and the
// dialog's "Not found" share one status panel. The dialog belongs to the form as its Qt parent,
// while the run belongs to this object.
FindInFilesControls::FindInFilesControls(FormMain& form, SearchMemory& memory)
    : form_(form), memory_(memory) {
    dialog_ = new FindInFilesDialog(memory_, &form_);
    run_ = std::make_unique<FindInFilesRun>(*form_.Build().ShellPanel());
    const auto say = [this](const QString& message) { form_.StatusPanels()->Panel(1)->setText(message); };
    run_->ShowStatus = say;
    dialog_->OnFind = [this](const FindInFilesQuery& query) { Start(query); };
    dialog_->OnNothingToFind = [say] { say(QStringLiteral("Not found")); };
    // Looks the member up at each call, so MemoryChanged may be assigned after construction.
    dialog_->MemoryChanged = [this] {
        if (MemoryChanged) MemoryChanged();
    };
}

FindInFilesControls::~FindInFilesControls() = default;

void FindInFilesControls::Open() {
    QString seed;
    if (form_.Documents().HasDocument()) seed = PlainUnicode(SearchSeed(form_.EditorWidget()->syntax()));
    const std::string folder =
        DefaultSearchFolder(form_.ScriptsWorkspace().Setup(), form_.FilePanel()->Browser().GetDir());
    // Local 8-bit here pairs with toLocal8Bit in the dialog's Query; both sides must use the same
    // encoding for a path to survive the trip.
    dialog_->Open(seed, QString::fromLocal8Bit(folder.data(), qsizetype(folder.size())));
}

void FindInFilesControls::Start(const FindInFilesQuery& query) {
    run_->Start(query, OpenTexts());
    // The results have the keys, so that Escape stops them at once.
    form_.activateWindow();
    form_.Build().ShellPanel()->OutPut()->setFocus(Qt::OtherFocusReason);
}

std::vector<OpenText> FindInFilesControls::OpenTexts() const {
    std::vector<OpenText> open;
    const FileManagment& store = form_.Store();
    const std::int32_t shown = form_.TabStripWidget()->Model().GetTab();
    // Positions count from 1 to max() inclusive. A document with no path, or whose file is not on
    // disk, is left out, because each text is identified by its file's stamp.
    for (std::int32_t pos = 1; pos <= store.max(); ++pos) {
        const std::string& path = store.LoadPathFile(pos);
        if (path.empty()) continue;
        const FileStamp identity = platform::StampOf(path);
        if (!identity.exists) continue;
        OpenText doc{identity, {}};
        // The order matters: the editor holds the shown document's current text, a live document
        // comes next, and the stored content is the last resort, with RTF reduced to its plain
        // text.
        if (pos == shown && form_.Documents().HasDocument())
            doc.text = form_.EditorWidget()->syntax().Text();
        else if (const std::shared_ptr<LiveDocument>& live = store.Live(pos))
            doc.text = live->Text();
        else if (store.Files(pos).ContentIsRtf)
            doc.text = ReadRtf(store.Files(pos).Content, 0).text;
        else
            doc.text = store.Files(pos).Content;
        open.push_back(std::move(doc));
    }
    return open;
}

} // namespace qm
