#include "editor/qt/QtGutterBox.h"

#include "base/Twips.h"
#include "editor/qt/ByteCodec.h"
#include "editor/qt/MarkPainting.h"
#include "editor/qt/QtScriptView.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qm {

// The numbers below the gutter's bottom: painted by the gutter, in its colours; the wheel and tool tips go
// to the gutter, as over the gutter itself.
class QtGutterBox::Foot final : public QWidget {
public:
    Foot(QtGutterBox& gutter, QWidget* parent) : QWidget(parent), gutter_(gutter) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!gutter_.redraw_) return; // the gutter paints when painting comes on
        QPainter p(this);
        p.translate(0, -gutter_.height());
        gutter_.PaintNumbers(p, e->rect().translated(0, gutter_.height()));
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Wheel) return QCoreApplication::sendEvent(&gutter_, e);
        if (e->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(e);
            QHelpEvent there(QEvent::ToolTip, help->pos() + QPoint(0, gutter_.height()), help->globalPos());
            return QCoreApplication::sendEvent(&gutter_, &there);
        }
        return QWidget::event(e);
    }

private:
    QtGutterBox& gutter_;
};

QtGutterBox::QtGutterBox(const QtScriptView& lines, QWidget* parent) : WidgetBox(parent), lines_(lines) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    if (parent) {
        // Made just after the gutter, it stands in front of the script box as the gutter does, and behind
        // what the control makes later (its scroll bar, the popups).
        foot_ = new Foot(*this, parent);
        linesViewport_ = lines_.viewport();
        linesViewport_->installEventFilter(this);
    }
}

QtGutterBox::~QtGutterBox() {
    delete foot_.data();
}

void QtGutterBox::Repaint() {
    update();
    if (foot_ && foot_->isVisible()) foot_->update();
}

int QtGutterBox::TextBottom() const {
    // Both boxes stand at the top of the control.
    return linesViewport_ ? linesViewport_->y() + linesViewport_->height() : height();
}

void QtGutterBox::PlaceFoot() {
    if (!foot_) return;
    const int below = TextBottom() - height();
    if (!isVisible() || below <= 0) {
        foot_->hide();
        return;
    }
    foot_->setPalette(palette());
    foot_->setFont(font());
    foot_->setGeometry(x(), y() + height(), width(), below);
    foot_->show();
    foot_->update();
}

bool QtGutterBox::eventFilter(QObject* watched, QEvent* e) {
    // The view's area is named by the pointer kept: while the view goes, its
    // children's last events come when it is no longer a scroll area.
    if (watched == linesViewport_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move)) PlaceFoot();
    return WidgetBox::eventFilter(watched, e);
}

void QtGutterBox::TextEdited() {
    // The headless box's line index gives the start of any line at once.
    Changed();
    RaiseChange();
}

void QtGutterBox::Changed() {
    stale_ = true;
    if (redraw_) Repaint();
}

// The gutter's text while another is shown, with its line index: coming back
// it needs no scan.
class QtGutterBox::Detached final : public LiveDocument {
public:
    Detached(const QtGutterBox* owner, std::shared_ptr<LiveDocument> model)
        : owner(owner), model(std::move(model)) {}
    std::string Text() const override { return model->Text(); }
    std::string TextRTF() const override { return model->TextRTF(); }

    const QtGutterBox* owner;
    std::shared_ptr<LiveDocument> model;
};

std::shared_ptr<LiveDocument> QtGutterBox::DetachDocument() {
    auto detached = std::make_shared<Detached>(this, model_.DetachDocument());
    Changed();
    return detached;
}

void QtGutterBox::AttachDocument(const std::shared_ptr<LiveDocument>& document) {
    auto* detached = dynamic_cast<Detached*>(document.get());
    if (!detached || detached->owner != this)
        throw std::invalid_argument("The document was not detached from this gutter.");
    model_.AttachDocument(detached->model); // throws when it came back already
    Changed();
    RaiseChange();
}

void QtGutterBox::SetText(std::string_view text) {
    model_.SetText(text);
    TextEdited();
}

void QtGutterBox::SetTextRTF(std::string_view rtf) {
    model_.SetTextRTF(rtf);
    TextEdited();
}

void QtGutterBox::SetSelText(std::string_view text) {
    model_.SetSelText(text);
    TextEdited();
}

void QtGutterBox::SetSelColor(Colour colour) {
    model_.SetSelColor(colour);
    Changed();
}

// The timer switches painting off and on and refreshes the numbers every tick;
// the screen shows them already unless something changed since the last paint.
void QtGutterBox::Refresh() {
    if (redraw_ && stale_) Repaint();
}

void QtGutterBox::SetRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (on && stale_) Repaint();
}

void QtGutterBox::SetVScrollInfo(const ScrollInfo& info) {
    if (info.nPos != scroll_.nPos) Changed();
    scroll_ = info;
}

void QtGutterBox::ScrollTo(std::int32_t pos) {
    if (pos == scroll_.nPos) return;
    scroll_.nPos = pos;
    Changed();
}

void QtGutterBox::PostVScroll(std::int32_t pos) {
    QMetaObject::invokeMethod(
        this, [this, pos] { ScrollTo(std::clamp(pos, scroll_.nMin, std::max(scroll_.nMin, scroll_.nMax))); },
        Qt::QueuedConnection);
}

std::int32_t QtGutterBox::TextWidth(std::string_view text) const {
    const double margin = QtScriptView::Margin;
    const int advance = QFontMetrics(font()).horizontalAdvance(DocumentText(std::string(text)));
    return std::int32_t(std::ceil(PixelsToTwips(2 * margin + advance, logicalDpiX())));
}

std::vector<TextMarks::Mark> QtGutterBox::MarksOfLine(std::int32_t k) const {
    const TextMarks* marks = lines_.Marks();
    if (!marks || k >= lines_.LineCount()) return {};
    const std::int32_t start = lines_.PositionOfLine(k);
    return marks->Between(start, lines_.LineEndOf(start));
}

void QtGutterBox::PaintMark(QPainter& p, std::int32_t k, int y) {
    const std::vector<TextMarks::Mark> marks = MarksOfLine(k);
    if (marks.empty()) return;
    TextMarks::Kind worst = TextMarks::Kind::Warning;
    for (const TextMarks::Mark& m : marks)
        if (m.kind == TextMarks::Kind::Error) worst = TextMarks::Kind::Error;
    PaintGutterMark(p, QRect(0, y, width(), lines_.LinePixels()), worst);
}

bool QtGutterBox::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        PlaceFoot();
        break;
    case QEvent::PaletteChange:
    case QEvent::FontChange:
        if (foot_) {
            foot_->setPalette(palette());
            foot_->setFont(font());
        }
        break;
    default:
        break;
    }
    if (e->type() != QEvent::ToolTip) return WidgetBox::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const int line = lines_.LinePixels();
    std::int32_t k = std::max<std::int32_t>(0, (scroll_.nPos + line / 2) / line - 1);
    while (k < LineCount() && LineTop(k + 1) <= help->pos().y())
        ++k;
    const QString tip = MarkToolTip(MarksOfLine(k));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

int QtGutterBox::LineTop(std::int32_t k) const {
    // The script box scrolls by whole lines; its lines start at the top of its text area.
    const int line = lines_.LinePixels();
    const std::int32_t top = (scroll_.nPos + line / 2) / line;
    // Both boxes stand at the top of the control; the script's lines start
    // inside its frame.
    return lines_.viewport()->y() + int((std::int64_t(k) - top) * line);
}

void QtGutterBox::paintEvent(QPaintEvent* event) {
    if (!redraw_) {
        stale_ = true; // drawn when painting comes on
        return;
    }
    ++paints_;
    stale_ = false;
    QPainter p(this);
    PaintNumbers(p, event->rect());
}

void QtGutterBox::PaintNumbers(QPainter& p, const QRect& area) {
    // The control gives the gutter the 3-D face colour as its base.
    p.fillRect(area, palette().color(QPalette::Base));
    // A number is cut where its line's text is.
    p.setClipRect(area.intersected(QRect(0, 0, width(), TextBottom())));
    p.setFont(font());
    p.setPen(palette().color(QPalette::Text));
    const int line = lines_.LinePixels();
    const int ascent = QFontMetrics(font()).ascent();
    const int margin = QtScriptView::Margin;
    const std::int32_t count = LineCount();
    const std::int32_t textLength = model_.TextLength();
    // Only the lines that the damaged area shows.
    std::int32_t k = std::max<std::int32_t>(0, (scroll_.nPos + line / 2) / line - 1);
    for (; k < count; ++k) {
        const int y = LineTop(k);
        if (y > area.bottom()) break;
        if (y + line < area.top()) continue;
        PaintMark(p, k, y);
        const std::int32_t start = model_.PositionOfLine(k);
        const std::int32_t end = k + 1 < count ? model_.PositionOfLine(k + 1) - 2 : textLength;
        if (end <= start) continue;
        p.drawText(QPoint(margin, y + ascent), DocumentText(model_.TextRange(start, end - start)));
    }
}

std::int32_t QtGutterBox::FirstVisibleLine() const {
    return scroll_.nPos / std::max(1, lines_.LinePixels());
}

void QtGutterBox::SetFirstVisibleLine(std::int32_t line) {
    ScrollTo(line * std::max(1, lines_.LinePixels()));
}

std::int32_t QtGutterBox::VisibleLines() const {
    return std::max(1, height() / std::max(1, lines_.LinePixels()));
}

} // namespace qm
