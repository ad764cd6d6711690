// The toolbar at its design places in twips, with the menu skin's pictures and the buttons' tool tips.
#include "mainwindow/qt/ButtomPanel.h"

#include "base/Twips.h"
#include "mainwindow/qt/MenuSkin.h"

#include <QFrame>
#include <QIcon>
#include <QToolButton>

#include <algorithm>

namespace qm {

namespace {

// Twips from the panel's left edge. Neighbours overlap by 15 twips, one pixel at 96 dots per inch:
// the first frame ends at 1935 and the second starts at 1920.
struct FramePlace {
    int left, width;
};
constexpr FramePlace FramePlaces[4] = {{0, 1935}, {1920, 1935}, {3840, 1935}, {5760, 735}};
constexpr int FrameHeight = 735;

struct ButtomDesign {
    int frame, left, top;
    const char* toolTip;
    const char* pictureKey;
    // What the desktop's icon theme calls a like picture; where the theme has
    // none, the button shows the picture of its key, as the menus do.
    const char* themeIcon;
};
constexpr ButtomDesign Buttoms[ButtomPanel::ButtomCount] = {
    {0, 120, 240, "New", "s_Key1", "document-new"},
    {0, 720, 240, "Open", "s_Key2", "document-open"},
    {0, 1320, 240, "Save", "s_Key3", "document-save"},
    {1, 120, 240, "Copy", "s_Key6", "edit-copy"},
    {1, 720, 240, "Cut", "s_Key7", "edit-cut"},
    {1, 1320, 240, "Paste", "s_Key8", "edit-paste"},
    {2, 120, 240, "Compile", "s_Key13", "system-run"},
    // The menus show one picture for the server and the client; the toolbar
    // tells its two buttons apart with a picture of its own.
    {2, 720, 240, "Run Server", "server", "network-server"},
    {2, 1320, 240, "Open Client", "s_Key14", "applications-games"},
    {3, 120, 240, "Configuration", "s_Key15", "preferences-system"},
};
constexpr int ButtomWidth = 495;
constexpr int ButtomHeight = 375;

} // namespace

// An index outside the table gives an empty key instead of a read past its end.
const char* ButtomPanel::PictureKey(int index) {
    return index >= 0 && index < ButtomCount ? Buttoms[index].pictureKey : "";
}

const char* ButtomPanel::ThemeIcon(int index) {
    return index >= 0 && index < ButtomCount ? Buttoms[index].themeIcon : "";
}

ButtomPanel::ButtomPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ButtomPanel"));
    for (std::size_t f = 0; f < frames_.size(); ++f) {
        // Frames without captions: a sunken box around each group.
        frames_[f] = new QFrame(this);
        frames_[f]->setObjectName(QStringLiteral("Frame%1").arg(f + 1));
        frames_[f]->setFrameShape(QFrame::Box);
        frames_[f]->setFrameShadow(QFrame::Sunken);
    }
    for (int i = 0; i < ButtomCount; ++i) {
        const ButtomDesign& d = Buttoms[i];
        auto* b = new QToolButton(frames_[std::size_t(d.frame)]);
        b->setObjectName(QStringLiteral("Buttom%1").arg(i));
        b->setToolTip(QString::fromLatin1(d.toolTip));
        // Our own picture: the icon theme is asked once the window is painted.
        b->setIcon(ImageList::OwnPicture(d.pictureKey));
        b->setAutoRaise(false);
        connect(b, &QToolButton::clicked, this, [this, i] {
            std::int16_t index = static_cast<std::int16_t>(i);
            OnClick.Raise(index);
        });
        buttoms_[std::size_t(i)] = b;
    }
    PlaceControls();
}

// Turns the design twips into pixels for the current density. It needs all frames and buttons to
// exist, so the constructor calls it last.
void ButtomPanel::PlaceControls() {
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    for (std::size_t f = 0; f < frames_.size(); ++f)
        frames_[f]->setGeometry(TwipsToPixels(FramePlaces[f].left, dpiX), 0,
                                TwipsToPixels(FramePlaces[f].width, dpiX), TwipsToPixels(FrameHeight, dpiY));
    for (int i = 0; i < ButtomCount; ++i) {
        const ButtomDesign& d = Buttoms[i];
        QToolButton* b = buttoms_[std::size_t(i)];
        b->setGeometry(TwipsToPixels(d.left, dpiX), TwipsToPixels(d.top, dpiY),
                       TwipsToPixels(ButtomWidth, dpiX), TwipsToPixels(ButtomHeight, dpiY));
        // Leaves six pixels of the height free around the picture: a button of 375 twips is 25
        // pixels high at 96 dots per inch and gets a 19 pixel icon. The lower bound keeps the size
        // positive.
        const int side = std::max(1, b->height() - 6);
        b->setIconSize(QSize(side, side));
    }
    setMinimumSize(TwipsToPixels(DesignWidth, dpiX), TwipsToPixels(FrameHeight, dpiY));
}

} // namespace qm
