// Qt lists over the file browser: each move goes through FileBrowser, and its OnChange redraws them all.
#include "documents/qt/FileBrowserWidget.h"

#include "base/Twips.h"
#include "documents/qt/DisplayName.h"
#include "platform/PlatformFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <exception>

// Outside any namespace, as Qt's resource registration requires.
static void InitDocumentResources() {
    Q_INIT_RESOURCE(documents);
}

namespace qm {

namespace {

// At 96 dots per inch a pixel is 15 twips, so the 2415 x 9375 panel becomes 161 x 625 pixels.
int Px(int twips) {
    return TwipsToPixels(twips, 96.0);
}

// All in twips. The lists leave 120 on either side (120 + 2175 + 120 = 2415), and the file list
// ends 120 above the panel's bottom.
constexpr int PanelWidth = 2415, PanelHeight = 9375;
constexpr int ListLeft = 120, ListWidth = 2175;
constexpr int DriveTop = 240, DriveHeight = 315;
constexpr int DirTop = 600, DirHeight = 3690;
constexpr int FileTop = 4320, FileHeight = 4935;

// Names and paths travel as the system's bytes, from the listing to the open;
// the screen shows them with DisplayName.
QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string BytesOf(const QVariant& v) {
    return v.toByteArray().toStdString();
}

// The drive list asks for the drives each time it opens: one unmounted since is gone.
class DriveList : public QComboBox {
public:
    DriveList(QWidget* parent, std::function<void()> refresh)
        : QComboBox(parent), refresh_(std::move(refresh)) {}
    void showPopup() override {
        refresh_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> refresh_;
};

} // namespace

FileBrowserWidget::FileBrowserWidget(QWidget* parent)
    : FileBrowserWidget(std::make_unique<platform::PlatformFolders>(), parent) {}

FileBrowserWidget::FileBrowserWidget(std::unique_ptr<Folders> folders, QWidget* parent)
    : QFrame(parent), folders_(std::move(folders)) {
    InitDocumentResources();
    setObjectName(QStringLiteral("FileManagment"));
    // The lists keep the desktop's font, whatever the window around them uses.
    QFont desktop = QApplication::font(this);
    desktop.setResolveMask(QFont::AllPropertiesResolved);
    setFont(desktop);
    setFrameShape(QFrame::StyledPanel);
    // The user may widen it (the main window puts it beside a handle); never narrower than designed.
    setMinimumSize(Px(PanelWidth), Px(PanelHeight));
    resize(Px(PanelWidth), Px(PanelHeight));

    drives_ = new DriveList(this, [this] { SyncDrives(); });
    drives_->setObjectName(QStringLiteral("DriverSearch"));
    drives_->setGeometry(Px(ListLeft), Px(DriveTop), Px(ListWidth), Px(DriveHeight));

    dirs_ = new QTreeWidget(this);
    dirs_->setObjectName(QStringLiteral("DirSearch"));
    dirs_->setGeometry(Px(ListLeft), Px(DirTop), Px(ListWidth), Px(DirHeight));
    dirs_->setHeaderHidden(true);
    dirs_->setIndentation(Px(180));
    dirs_->setRootIsDecorated(false);
    dirs_->setItemsExpandable(false);

    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("ListView"));
    files_->setGeometry(Px(ListLeft), Px(FileTop), Px(ListWidth), Px(FileHeight));
    files_->setUniformItemSizes(true);
    files_->setSelectionMode(QAbstractItemView::SingleSelection);

    browser_ = std::make_unique<FileBrowser>(*folders_);
    changed_ = browser_->OnChange.Connect([this] { Sync(); });

    connect(drives_, &QComboBox::activated, this, [this](int index) {
        const std::string drive = BytesOf(drives_->itemData(index));
        Try([this, drive] { browser_->ChooseDrive(drive); });
    });
    connect(dirs_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        const std::string folder = BytesOf(item->data(0, Qt::UserRole));
        if (folder != browser_->GetDir()) Try([this, folder] { browser_->ChooseFolder(folder); });
    });
    connect(files_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!item || !item->isSelected()) return;
        std::string name = BytesOf(item->data(Qt::UserRole));
        std::string path = browser_->PathOf(name);
        OnFileDClick.Raise(path, name);
    });

    settle_.setSingleShot(true);
    settle_.setInterval(100);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    connect(&settle_, &QTimer::timeout, this, [this] { OnDiskChange(); });

    Sync();
}

FileBrowserWidget::~FileBrowserWidget() = default;

QSize FileBrowserWidget::sizeHint() const {
    return {Px(PanelWidth), Px(PanelHeight)};
}

void FileBrowserWidget::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The lists keep their margins and take what the panel is wider than designed.
    const int width = std::max(0, this->width() - Px(PanelWidth - ListWidth));
    drives_->setGeometry(Px(ListLeft), Px(DriveTop), width, Px(DriveHeight));
    dirs_->setGeometry(Px(ListLeft), Px(DirTop), width, Px(DirHeight));
    files_->setGeometry(Px(ListLeft), Px(FileTop), width, Px(FileHeight));
}

namespace {
// Marks a folder item shown open: the current folder and those above it.
constexpr int OpenRole = Qt::UserRole + 1;
} // namespace

QIcon FileBrowserWidget::Image(int index) {
    // Static, so it can be called before any widget has been built; the resources are therefore
    // registered here too.
    InitDocumentResources();
    return QIcon(index == FileBrowser::SourceImage ? QStringLiteral(":/documents/source.svg")
                                                   : QStringLiteral(":/documents/include.svg"));
}

void FileBrowserWidget::AskIconTheme() {
    folderIcon_ = style()->standardIcon(QStyle::SP_DirClosedIcon);
    openIcon_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
    for (QTreeWidgetItemIterator it(dirs_); *it; ++it)
        (*it)->setIcon(0, (*it)->data(0, OpenRole).toBool() ? openIcon_ : folderIcon_);
}

// Puts the lists back before raising OnProblem, so a handler already sees the old drive and
// folder. Only exceptions derived from std::exception are caught.
void FileBrowserWidget::Try(const std::function<void()>& move) {
    try {
        move();
    } catch (const std::exception& e) {
        // The browser is where it was; put the lists (the drive list above all,
        // which shows the user's pick) back to it.
        Sync();
        std::string reason = e.what();
        OnProblem.Raise(reason);
    }
}

void FileBrowserWidget::OnDiskChange() {
    try {
        // A folder that went away moves the panel to its nearest parent that is still there.
        if (std::string reason = browser_->Refresh(); !reason.empty()) OnProblem.Raise(reason);
    } catch (const std::exception& e) {
        // Nothing above it can be read either: keep showing what it held.
        std::string reason = e.what();
        OnProblem.Raise(reason);
    }
}

void FileBrowserWidget::SyncDrives() {
    const QSignalBlocker block(drives_);
    drives_->clear();
    int current = -1;
    for (const std::string& drive : browser_->Drives()) {
        if (drive == browser_->Drive()) current = drives_->count();
        drives_->addItem(DisplayName(drive), Bytes(drive));
    }
    if (current < 0) {
        current = drives_->count();
        drives_->addItem(DisplayName(browser_->Drive()), Bytes(browser_->Drive()));
    }
    drives_->setCurrentIndex(current);
}

void FileBrowserWidget::Sync() {
    SyncDrives();

    // A refresh of the shown folder (its content changed on disk) keeps both lists
    // where the user scrolled them; a new folder starts them afresh.
    const QString folder = DisplayName(browser_->GetDir());
    const bool sameFolder = shownFolder_ == folder;
    const int dirsAt = dirs_->verticalScrollBar()->value();
    const int filesAt = files_->verticalScrollBar()->value();

    dirs_->setUpdatesEnabled(false);
    dirs_->clear();
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* current = nullptr;
    if (folderIcon_.isNull()) {
        InitDocumentResources();
        folderIcon_ = QIcon(QStringLiteral(":/documents/folder.svg"));
        openIcon_ = QIcon(QStringLiteral(":/documents/folder-open.svg"));
    }
    for (const FolderLine& line : browser_->FolderList()) {
        const bool ancestor = current == nullptr;
        QTreeWidgetItem* item = current  ? new QTreeWidgetItem(current)
                                : parent ? new QTreeWidgetItem(parent)
                                         : new QTreeWidgetItem(dirs_);
        item->setText(0, DisplayName(line.name));
        item->setToolTip(0, DisplayName(line.path));
        item->setData(0, Qt::UserRole, Bytes(line.path));
        item->setIcon(0, ancestor ? openIcon_ : folderIcon_);
        item->setData(0, OpenRole, ancestor);
        if (ancestor) parent = item;
        if (line.isCurrent) current = item;
    }
    dirs_->expandAll();
    if (current) {
        dirs_->setCurrentItem(current);
        if (sameFolder)
            dirs_->verticalScrollBar()->setValue(dirsAt);
        else
            dirs_->scrollToItem(current);
    }
    dirs_->setUpdatesEnabled(true);

    // Keep the user's pick across a refresh of the same folder.
    const QByteArray picked = files_->currentItem() && sameFolder
                                  ? files_->currentItem()->data(Qt::UserRole).toByteArray()
                                  : QByteArray();
    shownFolder_ = folder;
    files_->setUpdatesEnabled(false);
    files_->clear();
    const QIcon source = Image(FileBrowser::SourceImage);
    const QIcon other = Image(FileBrowser::OtherImage);
    for (const std::string& name : browser_->FileList()) {
        const QString shown = DisplayName(name);
        auto* item = new QListWidgetItem(
            FileBrowser::ImageOf(name) == FileBrowser::SourceImage ? source : other, shown, files_);
        item->setData(Qt::UserRole, Bytes(name));
        // The list may be narrower than a long name.
        item->setToolTip(shown);
        if (!picked.isEmpty() && item->data(Qt::UserRole).toByteArray() == picked)
            files_->setCurrentItem(item);
    }
    // The list lays its items out lazily: lay them out now so the position can be set.
    files_->doItemsLayout();
    files_->verticalScrollBar()->setValue(sameFolder ? filesAt : 0);
    files_->setUpdatesEnabled(true);

    Watch();
}

void FileBrowserWidget::Watch() {
    const QStringList watched = watcher_.directories();
    const QString folder = QFile::decodeName(Bytes(browser_->GetDir()));
    if (watched.size() == 1 && watched.front() == folder) return;
    if (!watched.isEmpty()) watcher_.removePaths(watched);
    watcher_.addPath(folder);
}

} // namespace qm
