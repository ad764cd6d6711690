// The script view: its text, selection, undo and window; painting and input apart.
#include "editor/qt/QtScriptView.h"

#include "editor/Rtf.h"
#include "editor/qt/DesignedPalette.h"
#include "editor/qt/SteadyScrollBar.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>

#include <climits>
#include <stdexcept>

namespace qm {

namespace {
// Texts above this size are worth handing the memory of their loading, or of
// their closing, back.
constexpr std::size_t kLargeText = 1 << 20;

// Once what is queued now (the paint, the listeners' own releases) is done.
void ReturnFreeMemorySoon(QObject* context) {
    QTimer::singleShot(0, context, [] { platform::ReturnFreeMemory(); });
}
} // namespace

// A document while another is shown: its text, colours and history, kept as they were.
class QtScriptView::Detached final : public LiveDocument {
public:
    Detached(const QtScriptView* owner, std::unique_ptr<ScriptText> text, LineWidths widths, int layout)
        : owner_(owner), text_(std::move(text)), widths_(std::move(widths)), layout_(layout) {}
    std::string Text() const override { return Held().Range(0, Held().Size()); }
    std::string TextRTF() const override {
        return WriteRtf(Text(), Held().Colours().Range(0, Held().Size()));
    }
    const ScriptText& Held() const {
        if (!text_) throw std::logic_error("The document is shown in the editor.");
        return *text_;
    }
    const QtScriptView* Owner() const { return owner_; }
    std::unique_ptr<ScriptText> Take() { return std::move(text_); }
    // The lines' widths, measured in the layout of this version of the view's font.
    LineWidths& Widths() { return widths_; }
    int Layout() const { return layout_; }

private:
    const QtScriptView* owner_;
    std::unique_ptr<ScriptText> text_;
    LineWidths widths_;
    int layout_;
};

QtScriptView::QtScriptView(QWidget* parent) : WidgetBox(parent), text_(std::make_unique<ScriptText>()) {
    // The host shows its own menu on a right-button MouseMove.
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    setAcceptDrops(true);
    // The host disables the box while a popup has the keys; the text must not grey out meanwhile.
    setPalette(DesignedPalette(palette(), DesignedPage, DesignedText));
    keyPlatform_ = KeyPlatformOf(QGuiApplication::platformName());
    setHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal, this));
    if (systemSelection_.Available()) selectionClipboard_ = &systemSelection_;
    verticalScrollBar()->setSingleStep(1);
    SetTextFont(font());
}

QtScriptView::~QtScriptView() {
    // Nobody hears of it: the owner may be half gone by now.
    blockSignals(true);
    verticalScrollBar()->blockSignals(true);
    horizontalScrollBar()->blockSignals(true);
}

// ---- text ----

// A whole new text, loaded or attached: the caret at its start, the view at its top.
void QtScriptView::ShowNewText() {
    anchor_ = caret_ = 0;
    wantedX_ = -1;
    ForgetMarks();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateAll();
    RaiseChange();
}

void QtScriptView::ReplaceAll(std::string_view bytes, const std::vector<Colour>* colours) {
    // A long script loaded, or one closed (an empty text in its place).
    const bool large = bytes.size() > kLargeText || std::size_t(text_->Size()) > kLargeText;
    edit_ = {0, text_->Size(), std::int32_t(bytes.size()), true};
    colourRevision_ = NewColourRevision();
    text_->Assign(bytes, colours);
    widths_.Measure(*text_, layout_);
    ShowNewText();
    if (large) ReturnFreeMemorySoon(this);
}

void QtScriptView::SetText(std::string_view text) {
    ReplaceAll(text, nullptr);
}

std::string QtScriptView::TextRTF() const {
    return WriteRtf(Text(), text_->Colours().Range(0, text_->Size()));
}

void QtScriptView::SetTextRTF(std::string_view rtf) {
    ColouredText doc = ReadRtf(rtf, 0);
    doc.colours.resize(doc.text.size(), 0);
    ReplaceAll(doc.text, &doc.colours);
}

std::string QtScriptView::TextRange(std::int32_t start, std::int32_t length) const {
    start = Clamped(start);
    return text_->Range(start, std::clamp(length, 0, TextLength() - start));
}

std::int32_t QtScriptView::LineStartOf(std::int32_t pos) const {
    return text_->LineStart(text_->LineOf(Clamped(pos)));
}

std::int32_t QtScriptView::LineEndOf(std::int32_t pos) const {
    return text_->LineEnd(text_->LineOf(Clamped(pos)));
}

std::int32_t QtScriptView::PositionOfLine(std::int32_t line) const {
    return text_->LineStart(std::clamp(line, 0, text_->Lines() - 1));
}

std::vector<Colour> QtScriptView::ColorRange(std::int32_t start, std::int32_t length) const {
    start = Clamped(start);
    return text_->Colours().Range(start, std::clamp(length, 0, TextLength() - start));
}

bool QtScriptView::InsideBreak(std::int32_t pos) const {
    return pos > 0 && pos < TextLength() && text_->At(pos - 1) == '\r' && text_->At(pos) == '\n';
}

// ---- edits ----

namespace {
// The span an earlier edit and a later one changed together.
TextEdit Joined(const TextEdit& earlier, std::int32_t start, std::int32_t removed, std::int32_t added) {
    if (!earlier.known) return {start, removed, added, true};
    // Both spans in positions of the text now: the earlier one moved by this edit where it lay after it.
    std::int32_t prevEnd = earlier.start + earlier.added;
    if (prevEnd >= start + removed)
        prevEnd += added - removed;
    else if (prevEnd > start)
        prevEnd = start + added;
    const std::int32_t delta = (earlier.added - earlier.removed) + (added - removed);
    const std::int32_t from = std::min(earlier.start, start);
    const std::int32_t to = std::max(prevEnd, start + added);
    return {from, (to - from) - delta, to - from, true};
}

// Typed bytes no wider than this are summed for the width of their line.
constexpr std::int32_t kTypedBytes = 4096;
} // namespace

void QtScriptView::GatherEdit(std::int32_t start, std::int32_t removed, std::int32_t added) {
    edit_ = Joined(edit_, start, removed, added);
}

void QtScriptView::Replaced(std::int32_t start, std::int32_t removed, std::int32_t added, bool oneLine) {
    ForgetMarks(start);
    GatherEdit(start, removed, added);
    UpdateScrollBars();
    // An edit within one line that made or broke no line break repaints that line; any other the rest.
    if (oneLine)
        UpdateSpan(start, start + added);
    else
        UpdateFrom(start);
}

void QtScriptView::UserEdit(std::int32_t start, std::int32_t length, std::string_view bytes, EditKind kind) {
    if (bytes.empty() && length == 0) return;
    // As HeadlessTextBox's InsertColour: the first replaced character's, else the one before.
    Colour colour = 0;
    if (length > 0)
        colour = text_->Colours().At(start);
    else if (start > 0)
        colour = text_->Colours().At(start - 1);
    const std::int32_t line = text_->LineOf(start);
    const bool withinLine = line == text_->LineOf(start + length);
    const std::int32_t lines = text_->Lines();
    // A key within a line with no tab or line break in what it takes or puts
    // changes the line's width by their advances alone.
    const auto plain = [](unsigned char b) { return b != '\t' && b != '\r' && b != '\n'; };
    bool typed = withinLine && length <= kTypedBytes && std::int32_t(bytes.size()) <= kTypedBytes;
    double removedWidth = 0;
    for (std::int32_t i = start; typed && i < start + length; ++i) {
        const auto b = static_cast<unsigned char>(text_->At(i));
        typed = plain(b);
        removedWidth += layout_.advance[b];
    }
    for (std::size_t i = 0; typed && i < bytes.size(); ++i)
        typed = plain(static_cast<unsigned char>(bytes[i]));
    // The x of start, from the caret's mark when typing at the caret.
    const double x = typed ? XOf(start) : 0;
    text_->Edit(start, length, bytes, colour, kind);
    const bool oneLine = withinLine && text_->Lines() == lines;
    if (typed && oneLine)
        widths_.Typed(*text_, layout_, line, start, x, removedWidth, std::int32_t(bytes.size()));
    else
        widths_.Edited(*text_, layout_, start, std::int32_t(bytes.size()));
    Replaced(start, length, std::int32_t(bytes.size()), oneLine);
    const std::int32_t caret = start + std::int32_t(bytes.size());
    anchor_ = caret_ = caret;
    wantedX_ = -1;
    RestartBlink();
    EnsureCaretVisible();
    RaiseChange();
    SelectionMoved();
}

void QtScriptView::SetSelText(std::string_view text) {
    UserEdit(SelStart(), SelLength(), text, EditKind::Command);
}

void QtScriptView::PaintRange(std::int32_t start, std::int32_t length, Colour colour) {
    start = Clamped(start);
    length = std::clamp(length, 0, TextLength() - start);
    if (length > 0) colourRevision_ = NewColourRevision();
    if (length > 0 && text_->Fill(start, length, colour)) UpdateSpan(start, start + length);
}

void QtScriptView::UndoRedo(bool redo) {
    std::vector<ScriptText::Made> made;
    const std::int32_t caret = redo ? text_->Redo(made) : text_->Undo(made);
    if (caret < 0) return;
    colourRevision_ = NewColourRevision();
    TextEdit all;
    for (const ScriptText::Made& m : made)
        all = Joined(all, m.start, m.removed, m.added);
    if (all.known) widths_.Edited(*text_, layout_, all.start, all.added);
    for (const ScriptText::Made& m : made)
        Replaced(m.start, m.removed, m.added, false);
    anchor_ = caret_ = Clamped(caret);
    wantedX_ = -1;
    EnsureCaretVisible();
    RaiseChange();
    SelectionMoved();
}

// ---- selection ----

void QtScriptView::SetSelection(std::int32_t anchor, std::int32_t caret) {
    anchor = Clamped(anchor);
    caret = Clamped(caret);
    if (anchor == anchor_ && caret == caret_) return;
    UpdateSpan(std::min({anchor, anchor_, caret, caret_}), std::max({anchor, anchor_, caret, caret_}));
    anchor_ = anchor;
    caret_ = caret;
    text_->History().EndRun();
    RestartBlink();
    SelectionMoved();
}

void QtScriptView::SelectionMoved() {
    emit CaretMoved();
    SelChange.Raise();
}

void QtScriptView::SetSelStart(std::int32_t pos) {
    const std::int32_t at = Clamped(pos);
    const bool moved = at != caret_ || anchor_ != caret_;
    SetSelection(at, at);
    wantedX_ = -1;
    // As a text box's own caret: code that moves it brings it into view.
    if (moved) EnsureCaretVisible();
}

void QtScriptView::SetSelLength(std::int32_t len) {
    const std::int32_t start = SelStart();
    SetSelection(start, start + std::clamp(len, 0, TextLength() - start));
}

void QtScriptView::MoveCaret(std::int32_t pos, bool extend) {
    SetSelection(extend ? anchor_ : pos, pos);
    EnsureCaretVisible();
}

// ---- documents ----

std::shared_ptr<LiveDocument> QtScriptView::DetachDocument() {
    std::unique_ptr<ScriptText> shown = std::exchange(text_, std::make_unique<ScriptText>());
    colourRevision_ = NewColourRevision();
    LineWidths widths = std::exchange(widths_, LineWidths());
    widths_.Measure(*text_, layout_);
    anchor_ = caret_ = 0;
    edit_ = {};
    ForgetMarks();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    UpdateAll();
    return std::make_shared<Detached>(this, std::move(shown), std::move(widths), layoutVersion_);
}

void QtScriptView::AttachDocument(const std::shared_ptr<LiveDocument>& document) {
    auto* detached = dynamic_cast<Detached*>(document.get());
    if (!detached || detached->Owner() != this)
        throw std::invalid_argument("The document was not detached from this editor box.");
    std::unique_ptr<ScriptText> incoming = detached->Take();
    if (!incoming) throw std::invalid_argument("The document has been attached already.");
    edit_ = {0, text_->Size(), incoming->Size(), true};
    colourRevision_ = NewColourRevision();
    // A long script closed goes with the one shown in its place.
    const bool closedLarge = std::size_t(text_->Size()) > kLargeText;
    text_ = std::move(incoming);
    widths_ = std::move(detached->Widths());
    if (detached->Layout() != layoutVersion_) widths_.Measure(*text_, layout_);
    ShowNewText();
    if (closedLarge) ReturnFreeMemorySoon(this);
}

// ---- window ----

void QtScriptView::SetRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (!on) return;
    // Painting on shows what changed meanwhile, once.
    QRegion region = std::exchange(heldPaint_, QRegion());
    if (heldFrom_ <= heldTo_) region += SpanRect(heldFrom_, heldTo_);
    heldFrom_ = 1;
    heldTo_ = 0;
    if (!region.isEmpty()) viewport()->update(region);
}

void QtScriptView::PostVScroll(std::int32_t pos) {
    QMetaObject::invokeMethod(
        this,
        [this, pos] {
            const int line = LinePixels();
            verticalScrollBar()->setValue(int((std::int64_t(pos) + line / 2) / line));
        },
        Qt::QueuedConnection);
}

ScrollInfo QtScriptView::GetVScrollInfo() const {
    // Win32 keeps the last pixel in nMax and the page apart; the bar counts top
    // lines, and its maximum is the last top line.
    const QScrollBar* bar = verticalScrollBar();
    const std::int64_t line = LinePixels();
    const auto px = [](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {px(bar->minimum() * line), px((std::int64_t(bar->maximum()) + bar->pageStep()) * line - 1),
            std::uint32_t(px(bar->pageStep() * line)), px(bar->value() * line)};
}

void QtScriptView::SetVScrollInfo(const ScrollInfo& info) {
    QScrollBar* bar = verticalScrollBar();
    const std::int64_t line = LinePixels();
    const int page = int(std::min<std::int64_t>(info.nPage / line, 0x7FFFFFFF));
    const int min = int(info.nMin / line);
    bar->setRange(min, std::max<int>(min, int((std::int64_t(info.nMax) + 1) / line) - page));
    bar->setPageStep(page);
    bar->setValue(int(info.nPos / line));
}

void QtScriptView::RestartBlink() {
    caretShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
    UpdateCaret();
}

void QtScriptView::UpdateCaret() {
    const QRect r = CaretRect().adjusted(-2, 0, 2, 0);
    if (redraw_)
        viewport()->update(r);
    else
        heldPaint_ += r;
}

void QtScriptView::timerEvent(QTimerEvent* e) {
    if (e->timerId() == autoScroll_.timerId()) {
        AutoScroll();
        return;
    }
    if (e->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    caretShown_ = !caretShown_;
    UpdateCaret();
}

void QtScriptView::focusInEvent(QFocusEvent* e) {
    RestartBlink();
    QAbstractScrollArea::focusInEvent(e);
}

void QtScriptView::focusOutEvent(QFocusEvent* e) {
    blink_.stop();
    caretShown_ = false;
    text_->History().EndRun();
    UpdateCaret();
    QAbstractScrollArea::focusOutEvent(e);
}

bool QtScriptView::event(QEvent* e) {
    // Tab and Shift+Tab are the script's keys, never a move of the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (e->type() == QEvent::FontChange) FontChanged();
    return QAbstractScrollArea::event(e);
}

} // namespace qm
