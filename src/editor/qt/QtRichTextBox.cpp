// The rich text box on a QPlainTextEdit: its text, selection and window; positions, colours and input apart.
#include "editor/qt/QtRichTextBox.h"

#include "editor/Rtf.h"
#include "editor/ScriptFont.h"
#include "editor/qt/ByteCodec.h"
#include "editor/qt/DesignedPalette.h"
#include "platform/Platform.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

namespace qm {

namespace {

// Texts above this size are worth handing the memory of their loading back.
constexpr qsizetype kLargeText = 1 << 20;

// Wider than any box: a view this wide never has to lay a document out again.
constexpr int kRegistrarWidth = 1 << 15;

} // namespace

// A document while another is shown: everything it is made of, kept as it was.
class QtRichTextBox::Detached final : public LiveDocument {
public:
    Detached(const QtRichTextBox* owner, std::unique_ptr<Parts> parts)
        : owner_(owner), parts_(std::move(parts)) {}
    std::string Text() const override { return Held().bytes.Range(0, Held().bytes.Size()); }
    std::string TextRTF() const override {
        return WriteRtf(Text(), Held().colours.Range(0, Held().colours.Size()));
    }
    const QtRichTextBox::Parts& Held() const {
        if (!parts_) throw std::logic_error("The document is shown in the editor.");
        return *parts_;
    }
    const QtRichTextBox* Owner() const { return owner_; }
    std::unique_ptr<Parts> Take() { return std::move(parts_); }

private:
    const QtRichTextBox* owner_;
    std::unique_ptr<Parts> parts_;
};

QtRichTextBox::QtRichTextBox(QWidget* parent) : WidgetBox(parent) {
    // A gutter numbers lines level with this box, so a line must stay one row.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The host shows its own menu on a right-button MouseMove.
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setMouseTracking(true);
    // The host disables the box while a popup has the keys; the text must not grey out meanwhile.
    setPalette(DesignedPalette(palette(), DesignedPage, DesignedText));
    keyPlatform_ = KeyPlatformOf(QGuiApplication::platformName());
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { SelChange.Raise(); });
    Show(NewParts());
}

QtRichTextBox::~QtRichTextBox() {
    // The document goes before the widget, which must neither signal this part
    // of the object nor look at the document last.
    disconnect(document(), nullptr, this, nullptr);
    // Nobody hears of it: the owner may be half gone by now.
    blockSignals(true);
    verticalScrollBar()->blockSignals(true);
    horizontalScrollBar()->blockSignals(true);
    setDocument(nullptr);
}

std::unique_ptr<QtRichTextBox::Parts> QtRichTextBox::NewParts() const {
    auto parts = std::make_unique<Parts>();
    parts->document = std::make_unique<QTextDocument>();
    parts->document->setDocumentLayout(new QPlainTextDocumentLayout(parts->document.get()));
    parts->document->setDefaultFont(font());
    parts->registrar = std::make_unique<QPlainTextEdit>();
    parts->registrar->setLineWrapMode(QPlainTextEdit::NoWrap);
    parts->registrar->viewport()->resize(kRegistrarWidth, 1);
    parts->registrar->setDocument(parts->document.get());
    // Registered; it lets go at once, so that edits neither reach it nor move a cursor of its.
    parts->registrar->setDocument(nullptr);
    return parts;
}

std::unique_ptr<QtRichTextBox::Parts> QtRichTextBox::Show(std::unique_ptr<Parts> parts) {
    if (parts_) disconnect(document(), nullptr, this, nullptr);
    std::swap(parts_, parts);
    if (parts_->document->defaultFont() != font()) parts_->document->setDefaultFont(font());
    setDocument(parts_->document.get());
    // Every document has its own tab stops: each gets the box's.
    ApplyTabStops();
    connect(document(), &QTextDocument::contentsChange, this, &QtRichTextBox::OnContentsChange);
    connect(document(), &QTextDocument::contentsChanged, this, &QtRichTextBox::OnContentsChanged);
    cacheValid_ = false;
    held_.reset(); // the widget put its caret at 0
    verticalScrollBar()->setValue(0);
    if (redraw_) viewport()->update();
    return parts;
}

std::shared_ptr<LiveDocument> QtRichTextBox::DetachDocument() {
    std::unique_ptr<Parts> shown = Show(NewParts());
    std::swap(shown->colours, colours_); // the box's are the empty document's now
    std::swap(shown->bytes, bytes_);
    std::swap(shown->removed, removed_);
    std::swap(shown->removedSize, removedSize_);
    return std::make_shared<Detached>(this, std::move(shown));
}

void QtRichTextBox::AttachDocument(const std::shared_ptr<LiveDocument>& document) {
    auto* detached = dynamic_cast<Detached*>(document.get());
    if (!detached || detached->Owner() != this)
        throw std::invalid_argument("The document was not detached from this editor box.");
    std::unique_ptr<Parts> incoming = detached->Take();
    if (!incoming) throw std::invalid_argument("The document has been attached already.");
    std::swap(incoming->colours, colours_);
    std::swap(incoming->bytes, bytes_);
    std::swap(incoming->removed, removed_);
    std::swap(incoming->removedSize, removedSize_);
    std::unique_ptr<Parts> old = Show(std::move(incoming));
    // The colours swapped out belong to the document just replaced, which goes now.
    old.reset();
    RaiseChange();
}

// ---- text ----

std::string QtRichTextBox::Text() const {
    return bytes_.Range(0, bytes_.Size());
}

std::string QtRichTextBox::TextRange(std::int32_t start, std::int32_t length) const {
    start = Clamped(start);
    return bytes_.Range(start, std::clamp(length, 0, TextLength() - start));
}

std::string QtRichTextBox::BytesOf(int from, int to) const {
    // One copy of the span, its block breaks as paragraph separators, rather
    // than a walk over its blocks: an undo can bring back tens of thousands of
    // lines at once. A span of most of the document is cut out of one copy of
    // it all, which Qt makes in a single pass; a shorter one is selected.
    const int end = document()->characterCount() - 1; // the break after the last block is no text
    to = std::clamp(to, 0, end);
    from = std::clamp(from, 0, to);
    if (from == to) return {};
    QString text;
    if (to - from > end / 2) {
        text = document()->toRawText();
        text.truncate(to);
        text.remove(0, from);
    } else {
        QTextCursor span(const_cast<QTextDocument*>(document()));
        span.setPosition(from);
        span.setPosition(to, QTextCursor::KeepAnchor);
        text = span.selectedText();
    }
    std::string out;
    out.reserve(std::size_t(text.size()) + std::size_t(text.size() / 16));
    const QStringView all(text);
    for (qsizetype start = 0;;) {
        const qsizetype at = all.indexOf(QChar::ParagraphSeparator, start);
        AppendBytes(all.mid(start, at < 0 ? -1 : at - start), out);
        if (at < 0) break;
        out += "\r\n";
        start = at + 1;
    }
    return out;
}

void QtRichTextBox::ReplaceAll(std::string_view bytes, const std::vector<Colour>* colours) {
    // The converted text goes before the mirror is filled: loading a long
    // script holds one of the two at a time.
    qsizetype converted = 0;
    {
        const QString documentText = DocumentText(bytes);
        converted = documentText.size();
        ++replacing_;
        setPlainText(documentText);
        --replacing_;
    }
    cacheValid_ = false;
    held_.reset(); // setPlainText left the caret at 0
    // setPlainText also emptied the undo history: the text loaded is the saved one.
    document()->setModified(false);
    removed_.clear();
    removedSize_ = 0;
    edit_ = {0, bytes_.Size(), std::int32_t(bytes.size()), true};
    bytes_.Assign(bytes);
    const std::int32_t length = DocumentLength();
    if (bytes_.Size() != length)
        bytes_.Assign(BytesOf(0, document()->characterCount() - 1)); // never expected
    if (colours && std::int32_t(colours->size()) == length)
        colours_.Assign(*colours);
    else
        colours_.Assign(length, 0);
    if (redraw_) viewport()->update();
    RaiseChange();
    // Once the new text is coloured and shown, what loading it took is handed back.
    if (converted > kLargeText) QTimer::singleShot(0, this, [] { platform::ReturnFreeMemory(); });
}

void QtRichTextBox::SetText(std::string_view text) {
    ReplaceAll(text, nullptr);
}

std::string QtRichTextBox::TextRTF() const {
    return WriteRtf(Text(), colours_.Range(0, colours_.Size()));
}

void QtRichTextBox::SetTextRTF(std::string_view rtf) {
    ColouredText doc = ReadRtf(rtf, 0);
    doc.colours.resize(doc.text.size(), 0);
    ReplaceAll(doc.text, &doc.colours);
}

// ---- selection ----

const QtRichTextBox::Selection* QtRichTextBox::HeldByProgram() const {
    if (!held_) return nullptr;
    const QTextCursor c = textCursor();
    if (c.anchor() != held_->anchorQt || c.position() != held_->positionQt) return nullptr; // moved since
    return &held_->sel;
}

std::int32_t QtRichTextBox::SelStart() const {
    if (const Selection* sel = HeldByProgram()) return sel->start;
    return ToBox(textCursor().selectionStart());
}

std::int32_t QtRichTextBox::SelLength() const {
    if (const Selection* sel = HeldByProgram()) return sel->length;
    const QTextCursor c = textCursor();
    return ToBox(c.selectionEnd()) - ToBox(c.selectionStart());
}

void QtRichTextBox::SetSelection(Selection sel) {
    const std::int32_t end = sel.start + sel.length;
    const int anchor = ToQt(sel.start);
    const int position = ToQt(end);
    // A colouring pass puts the caret back where it stood: no cursor move, no scrolling.
    QTextCursor c = textCursor();
    if (c.anchor() != anchor || c.position() != position) {
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    if (ToBox(anchor) == sel.start && ToBox(position) == end)
        held_.reset();
    else
        held_ = HeldSelection{sel, textCursor().anchor(), textCursor().position()};
}

void QtRichTextBox::SetSelStart(std::int32_t pos) {
    SetSelection({Clamped(pos), 0});
}

void QtRichTextBox::SetSelLength(std::int32_t len) {
    const std::int32_t start = SelStart();
    SetSelection({start, std::clamp(len, 0, TextLength() - start)});
}

std::string QtRichTextBox::SelText() const {
    return TextRange(SelStart(), SelLength());
}

void QtRichTextBox::SetSelText(std::string_view text) {
    const std::int32_t start = SelStart();
    const std::int32_t end = start + SelLength();
    if (text.empty() && end == start) return; // no change of the text
    // As HeadlessTextBox's InsertColour: the first replaced character's, else the one before.
    Colour colour = 0;
    if (end > start)
        colour = colours_.At(start);
    else if (start > 0)
        colour = colours_.At(start - 1);

    // The document keeps a CR LF pair as one block break and a lone CR or LF
    // as a character. An edit inside a break, or one that brings a lone CR and
    // a lone LF together, changes which is which: then the whole lines it
    // touches are written anew, so that their bytes are read as the box reads
    // bytes. Otherwise only the selection is replaced.
    std::int32_t from = start;
    std::int32_t to = end;
    const bool startInside = InsideBreak(start);
    const bool endInside = InsideBreak(end);
    if (startInside || endInside || (start > 0 && CharAt(start - 1) == QChar(LoneCR)) ||
        (end < TextLength() && CharAt(end) == QChar(LoneLF))) {
        from = LineStartOf(start);
        to = endInside ? LineEndOf(end + 1) : LineEndOf(end);
    }
    std::string bytes = TextRange(from, start - from);
    bytes += text;
    bytes += TextRange(end, to - end);
    std::vector<Colour> colours = colours_.Range(from, start - from);
    colours.insert(colours.end(), text.size(), colour);
    const std::vector<Colour> after = colours_.Range(end, to - end);
    colours.insert(colours.end(), after.begin(), after.end());

    ++editing_;
    QTextCursor c(document());
    c.setPosition(ToQt(from));
    c.setPosition(ToQt(to), QTextCursor::KeepAnchor);
    c.insertText(DocumentText(bytes));
    --editing_;

    // The edit gave all it wrote one colour; the rewritten neighbours keep theirs.
    if (from != start || to != end) {
        SetColours(from, colours);
        if (redraw_) viewport()->update();
    }
    SetSelection({start + std::int32_t(text.size()), 0});
    RaiseChange();
}

// ---- undo ----

void QtRichTextBox::Undo() {
    UndoRedo(false);
}

void QtRichTextBox::Redo() {
    UndoRedo(true);
}

void QtRichTextBox::UndoRedo(bool redo) {
    undoing_ = redo ? Undoing::Redo : Undoing::Undo;
    if (redo)
        QPlainTextEdit::redo();
    else
        QPlainTextEdit::undo();
    undoing_ = Undoing::None;
    held_.reset();
    if (!changePending_) return;
    changePending_ = false;
    RaiseChange();
}

// ---- window ----

void QtRichTextBox::SetFocus() {
    setFocus(Qt::OtherFocusReason); // a disabled widget ignores it
}

void QtRichTextBox::Refresh() {
    // Painting on has already asked for exactly what changed. It goes out with
    // the widget's own repaint of the edit, in the same pass of the event loop
    // and before the next key is read: one paint a keystroke instead of two.
}

void QtRichTextBox::SetRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (!on) return;
    // Painting on shows the lines whose colours changed meanwhile and the
    // paints held back, once; a recoloured line off screen costs nothing.
    QRegion region = heldPaint_ + VisibleRegionOf(dirtyFrom_, dirtyTo_);
    heldPaint_ = QRegion();
    dirtyFrom_ = dirtyTo_ = 0;
    if (!region.isEmpty()) viewport()->update(region);
}

int QtRichTextBox::LinePixels() const {
    // Lines do not wrap, so every line is one block of the same height.
    const int h = qRound(blockBoundingRect(document()->firstBlock()).height());
    return h > 0 ? h : std::max(1, fontMetrics().lineSpacing());
}

void QtRichTextBox::PostVScroll(std::int32_t pos) {
    QMetaObject::invokeMethod(
        this,
        [this, pos] {
            const int line = LinePixels();
            verticalScrollBar()->setValue(int((std::int64_t(pos) + line / 2) / line));
        },
        Qt::QueuedConnection);
}

ScrollInfo QtRichTextBox::GetVScrollInfo() const {
    // Win32 keeps the last pixel in nMax and the page apart; Qt's scroll bar
    // counts top lines, and its maximum is the last top line.
    const QScrollBar* bar = verticalScrollBar();
    const std::int64_t line = LinePixels();
    const auto px = [&](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {px(bar->minimum() * line), px((std::int64_t(bar->maximum()) + bar->pageStep()) * line - 1),
            std::uint32_t(px(bar->pageStep() * line)), px(bar->value() * line)};
}

void QtRichTextBox::SetVScrollInfo(const ScrollInfo& info) {
    QScrollBar* bar = verticalScrollBar();
    const std::int64_t line = LinePixels();
    const int page = int(std::min<std::int64_t>(info.nPage / line, 0x7FFFFFFF));
    const int min = int(info.nMin / line);
    bar->setRange(min, std::max<int>(min, int((std::int64_t(info.nMax) + 1) / line) - page));
    bar->setPageStep(page);
    bar->setValue(int(info.nPos / line));
}

void QtRichTextBox::SetSavePoint() {
    document()->setModified(false);
}

void QtRichTextBox::DropSavePoint() {
    document()->setModified(true); // Qt then never counts a step as unmodified again
}

bool QtRichTextBox::AtSavePoint() const {
    return !document()->isModified();
}

void QtRichTextBox::HideVScrollBar() {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void QtRichTextBox::SetCoveredRight(int pixels) {
    setViewportMargins(0, 0, std::max(0, pixels), 0);
}

void QtRichTextBox::SetTextFont(const QFont& font) {
    setFont(font);
    ApplyTabStops();
}

void QtRichTextBox::ApplyTabStops() {
    // Every ScriptTabColumns blanks, as the caret's column counts them and the
    // HTML export shows them, at whatever font and scale.
    const qreal distance = ScriptTabColumns * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    if (!qFuzzyCompare(tabStopDistance(), distance)) setTabStopDistance(distance);
}

} // namespace qm
