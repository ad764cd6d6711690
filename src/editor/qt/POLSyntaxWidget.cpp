// The script editor control as a Qt widget: script box, line-number gutter, scroll bar and timer.
#include "editor/qt/POLSyntaxWidget.h"
#include "base/Twips.h"
#include "editor/qt/DesignedPalette.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace qm {

QFont POLSyntaxWidget::ScriptFont() {
    const QString family = QString::fromLatin1(ScriptFontFamily);
    QFont font = QFontDatabase::families().contains(family)
                     ? QFont(family)
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(ScriptFontPoints);
    font.setBold(true);
    // A script is single-byte text with nothing to shape: laying a line out
    // without shaping it costs half as much, which a long line feels on every key.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

POLSyntaxWidget::POLSyntaxWidget(QWidget* parent)
    : QWidget(parent), rtb_(new QtScriptView(this)), textLines_(new QtGutterBox(*rtb_, this)),
      vScroll_(new QtScrollBar(this)) {
    // A number stands level with its line only if both boxes lay out lines alike.
    const QFont font = ScriptFont();
    rtb_->SetTextFont(font);
    textLines_->setFont(font);

    // A white page and a light grey gutter, whatever the desktop's palette.
    rtb_->setPalette(DesignedPalette(rtb_->palette(), DesignedPage, DesignedText));
    textLines_->setPalette(DesignedPalette(textLines_->palette(), DesignedFace, DesignedText));

    // The gutter only shows numbers, and the bar stands in for the script's own:
    // the wheel over either scrolls the script.
    textLines_->installEventFilter(this);
    vScroll_->installEventFilter(this);
    // The separate bar stands in for the script box's own, which stays hidden.
    rtb_->HideVScrollBar();

    syntax_ = std::make_unique<POLSyntax>(*rtb_, *textLines_, *vScroll_, timerScroll_, clipboard_);

    // The tick keeps the gutter in step every 60 ms; this makes it follow at
    // once when the script box scrolls, so the numbers never lag their lines.
    connect(rtb_->verticalScrollBar(), &QScrollBar::valueChanged, textLines_,
            [this](int value) { textLines_->ScrollTo(value * rtb_->LinePixels()); });

    resize(sizeHint());
}

POLSyntaxWidget::~POLSyntaxWidget() {
    syntax_.reset();
}

QSize POLSyntaxWidget::sizeHint() const {
    return {TwipsToPixels(POLSyntax::DesignWidth, logicalDpiX()),
            TwipsToPixels(POLSyntax::DesignHeight, logicalDpiY())};
}

void POLSyntaxWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syntax_->Resize(std::int32_t(std::lround(PixelsToTwips(width(), logicalDpiX()))),
                    std::int32_t(std::lround(PixelsToTwips(height(), logicalDpiY()))));
    // The scroll bar stands over the script box's right edge.
    rtb_->SetCoveredRight(rtb_->geometry().right() + 1 - vScroll_->geometry().left());
}

void POLSyntaxWidget::mousePressEvent(QMouseEvent* event) {
    syntax_->OnMouseDown();
    QWidget::mousePressEvent(event);
}

bool POLSyntaxWidget::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == textLines_ || watched == vScroll_) && event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(rtb_->viewport(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qm
