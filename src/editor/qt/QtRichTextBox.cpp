// The rich text box on a QPlainTextEdit: byte positions with CR LF as two, colours from a model of its own.
#include "editor/qt/QtRichTextBox.h"
#include "base/Twips.h"

#include "editor/Rtf.h"
#include "editor/qt/ByteCodec.h"
#include "platform/Platform.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace qm {

namespace {

// Texts above this size are worth handing the memory of their loading back.
constexpr qsizetype kLargeText = 1 << 20;

// A block's box length: its characters, then CR LF unless it is the last.
// QTextBlock::length() counts the break as one.
std::int32_t BoxSpan(const QTextBlock& b) {
    return b.length() + 1;
}

// Touched blocks up to this many get their formats at once; more (a paste of a
// file, say) are left to the paint, which formats only what it shows.
constexpr int kEagerBlocks = 32;

} // namespace

QtRichTextBox::QtRichTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    // A gutter numbers lines level with this box, so a line must stay one row.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The host shows its own menu on a right-button MouseMove.
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setMouseTracking(true);
    // The host disables the box while a popup has the keys; the text must not grey out meanwhile.
    QPalette pal = palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Window})
        pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
    setPalette(pal);
    keyPlatform_ = KeyPlatformOf(QGuiApplication::platformName());
    connect(document(), &QTextDocument::contentsChange, this, &QtRichTextBox::OnContentsChange);
    connect(document(), &QTextDocument::contentsChanged, this, &QtRichTextBox::OnContentsChanged);
}

QtRichTextBox::~QtRichTextBox() {
    // The document outlives this part of the object; its last signals must not reach it.
    disconnect(document(), nullptr, this, nullptr);
}

// ---- positions ----

QtRichTextBox::Line QtRichTextBox::LineAt(std::int32_t boxPos) const {
    // A colouring pass walks forward through a few lines: try the last line
    // found and the next few before searching the tree.
    if (cacheValid_ && boxPos >= cache_.boxStart) {
        Line l = cache_;
        for (int step = 0; step < 8; ++step) {
            const QTextBlock next = l.block.next();
            if (!next.isValid() || boxPos < l.boxStart + BoxSpan(l.block)) {
                cache_ = l;
                return l;
            }
            l = {next, l.boxStart + BoxSpan(l.block)};
        }
    }
    // Wanted: the last block b whose box start, position(b) + b, is at or
    // before boxPos. The block holding Qt position boxPos - lo bounds b from
    // above for any lower bound lo, and the one holding boxPos - hi bounds it
    // from below for any upper bound hi; each round narrows the bounds to the
    // blocks of a stretch of text as long as their gap, so a few tree look-ups
    // do where a plain binary search over block numbers would need some forty.
    const QTextDocument* doc = document();
    const int lastQt = doc->characterCount() - 1;
    auto blockAt = [&](std::int32_t q) { return doc->findBlock(std::clamp(q, 0, lastQt)).blockNumber(); };
    auto startOf = [&](int number) { return doc->findBlockByNumber(number).position() + number; };
    int hi = blockAt(boxPos);
    int lo = blockAt(boxPos - hi);
    while (lo < hi) {
        const int gap = hi - lo;
        if (gap > 8) {
            const int newHi = blockAt(boxPos - lo);
            const int newLo = blockAt(boxPos - newHi);
            hi = newHi;
            lo = newLo;
            if (hi - lo <= gap / 2) continue;
        }
        // Lines of a character or two narrow nothing: halve instead.
        const int mid = lo + (hi - lo + 1) / 2;
        if (startOf(mid) <= boxPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    cache_ = {b, b.position() + lo};
    cacheValid_ = true;
    return cache_;
}

std::int32_t QtRichTextBox::ToBox(int qtPos) const {
    if (cacheValid_ && qtPos >= cache_.block.position() &&
        qtPos < cache_.block.position() + cache_.block.length())
        return cache_.boxStart + (qtPos - cache_.block.position());
    return qtPos + document()->findBlock(qtPos).blockNumber();
}

int QtRichTextBox::ToQt(std::int32_t boxPos) const {
    const Line l = LineAt(boxPos);
    return l.block.position() + std::min(boxPos - l.boxStart, l.block.length() - 1);
}

std::int32_t QtRichTextBox::Clamped(std::int32_t pos) const {
    return std::clamp(pos, 0, TextLength());
}

bool QtRichTextBox::InsideBreak(std::int32_t boxPos) const {
    const Line l = LineAt(boxPos);
    return boxPos - l.boxStart == l.block.length(); // one past the CR
}

QChar QtRichTextBox::CharAt(std::int32_t boxPos) const {
    const Line l = LineAt(boxPos);
    const int offset = boxPos - l.boxStart;
    if (offset >= l.block.length() - 1) return QChar(u'\n'); // a half of a line break
    return document()->characterAt(l.block.position() + offset);
}

std::int32_t QtRichTextBox::DocumentLength() const {
    // characterCount() walks the document's tree; the model's size is kept
    // equal to this after every edit and answers TextLength() at once.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

std::int32_t QtRichTextBox::LineCount() const {
    return document()->blockCount();
}

std::int32_t QtRichTextBox::LineStartOf(std::int32_t pos) const {
    return LineAt(Clamped(pos)).boxStart;
}

std::int32_t QtRichTextBox::LineEndOf(std::int32_t pos) const {
    const Line l = LineAt(Clamped(pos));
    return l.boxStart + l.block.length() - 1;
}

// ---- text ----

std::string QtRichTextBox::Text() const {
    std::string out;
    out.reserve(std::size_t(TextLength()));
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next()) {
        AppendBytes(b.text(), out);
        if (b.next().isValid()) out += "\r\n";
    }
    return out;
}

std::string QtRichTextBox::TextRange(std::int32_t start, std::int32_t length) const {
    start = Clamped(start);
    const std::int32_t end = start + std::clamp(length, 0, TextLength() - start);
    std::string out;
    out.reserve(std::size_t(end - start));
    Line l = LineAt(start);
    std::int32_t pos = start;
    while (pos < end && l.block.isValid()) {
        const QString text = l.block.text();
        const std::int32_t textEnd = l.boxStart + std::int32_t(text.size());
        if (pos < textEnd) {
            const std::int32_t to = std::min(end, textEnd);
            AppendBytes(text.mid(pos - l.boxStart, to - pos), out);
            pos = to;
        }
        if (pos < end && pos == textEnd) {
            out += '\r';
            ++pos;
        }
        if (pos < end && pos == textEnd + 1) {
            out += '\n';
            ++pos;
        }
        l = {l.block.next(), l.boxStart + BoxSpan(l.block)};
    }
    return out;
}

void QtRichTextBox::ReplaceAll(const QString& documentText, const std::vector<Colour>* colours) {
    ++replacing_;
    setPlainText(documentText);
    --replacing_;
    cacheValid_ = false;
    sel_.reset(); // setPlainText left the caret at 0
    const std::int32_t length = DocumentLength();
    if (colours && std::int32_t(colours->size()) == length)
        colours_.Assign(*colours);
    else
        colours_.Assign(length, 0);
    if (redraw_) viewport()->update();
    RaiseChange();
    // Once the new text is coloured and shown, what loading it took is handed back.
    if (documentText.size() > kLargeText) QTimer::singleShot(0, this, [] { platform::ReturnFreeMemory(); });
}

void QtRichTextBox::SetText(std::string_view text) {
    ReplaceAll(DocumentText(text), nullptr);
}

std::string QtRichTextBox::TextRTF() const {
    return WriteRtf(Text(), colours_.Range(0, colours_.Size()));
}

void QtRichTextBox::SetTextRTF(std::string_view rtf) {
    ColouredText doc = ReadRtf(rtf, 0);
    doc.colours.resize(doc.text.size(), 0);
    ReplaceAll(DocumentText(doc.text), &doc.colours);
}

// ---- selection ----

std::optional<QtRichTextBox::Selection> QtRichTextBox::ProgramSelection() const {
    if (!sel_ || selPending_) return sel_;
    const QTextCursor c = textCursor();
    if (c.anchor() != selAnchorQt_ || c.position() != selPosQt_)
        sel_.reset(); // the user moved the caret since
    return sel_;
}

std::int32_t QtRichTextBox::SelStart() const {
    if (const auto sel = ProgramSelection()) return sel->start;
    return ToBox(textCursor().selectionStart());
}

std::int32_t QtRichTextBox::SelLength() const {
    if (const auto sel = ProgramSelection()) return sel->length;
    const QTextCursor c = textCursor();
    return ToBox(c.selectionEnd()) - ToBox(c.selectionStart());
}

void QtRichTextBox::SetSelection(Selection sel) {
    sel_ = sel;
    selPending_ = true;
    if (!syncQueued_) {
        syncQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                syncQueued_ = false;
                SyncSelection();
            },
            Qt::QueuedConnection);
    }
}

void QtRichTextBox::SetSelStart(std::int32_t pos) {
    SetSelection({Clamped(pos), 0});
}

void QtRichTextBox::SetSelLength(std::int32_t len) {
    const std::int32_t start = SelStart();
    SetSelection({start, std::clamp(len, 0, TextLength() - start)});
}

void QtRichTextBox::SyncSelection() {
    // Inside a Change raised mid-edit the widget's cursor is still in use by
    // the edit; the queued call hands the selection over afterwards.
    if (!sel_ || !selPending_ || inChange_ > 0) return;
    selPending_ = false;
    QTextCursor c(document());
    c.setPosition(ToQt(sel_->start));
    c.setPosition(ToQt(sel_->start + sel_->length), QTextCursor::KeepAnchor);
    setTextCursor(c);
    selAnchorQt_ = textCursor().anchor();
    selPosQt_ = textCursor().position();
}

std::string QtRichTextBox::SelText() const {
    return TextRange(SelStart(), SelLength());
}

void QtRichTextBox::SetColours(std::int32_t pos, const std::vector<Colour>& colours) {
    std::size_t i = 0;
    while (i < colours.size()) {
        std::size_t j = i + 1;
        while (j < colours.size() && colours[j] == colours[i])
            ++j;
        colours_.Fill(pos + std::int32_t(i), std::int32_t(j - i), colours[i]);
        i = j;
    }
}

void QtRichTextBox::SetSelText(std::string_view text) {
    const std::int32_t start = SelStart();
    const std::int32_t end = start + SelLength();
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

// ---- colours ----

const QTextCharFormat& QtRichTextBox::FormatOf(Colour colour) {
    auto it = formats_.find(colour);
    if (it == formats_.end()) {
        QTextCharFormat f;
        f.setForeground(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
        it = formats_.emplace(colour, f).first;
    }
    return it->second;
}

QList<QTextLayout::FormatRange> QtRichTextBox::RangesOf(const QTextBlock& block, std::int32_t boxStart) {
    const std::int32_t length = std::clamp(block.length() - 1, 0, std::max(colours_.Size() - boxStart, 0));
    QList<QTextLayout::FormatRange> ranges;
    colours_.ForEachRun(boxStart, length, [&](std::int32_t start, std::int32_t count, Colour colour) {
        ranges.append({start - boxStart, count, FormatOf(colour)});
    });
    return ranges;
}

void QtRichTextBox::ApplyVisibleFormats() {
    QTextBlock b = firstVisibleBlock();
    if (!b.isValid()) return;
    // Each block on screen is checked against the model, which costs what the
    // screen shows and nothing for the rest of the text, however much of it
    // was coloured since. Without wrapping every block is one row of one font.
    int rows = viewport()->height() / std::max(1, fontMetrics().lineSpacing()) + 2;
    std::int32_t boxStart = b.position() + b.blockNumber();
    int from = -1;
    int to = 0;
    for (; b.isValid() && rows > 0; --rows) {
        const QList<QTextLayout::FormatRange> want = RangesOf(b, boxStart);
        const QList<QTextLayout::FormatRange> have = b.layout()->formats();
        const bool same =
            std::equal(want.begin(), want.end(), have.begin(), have.end(), [](const auto& x, const auto& y) {
                return x.start == y.start && x.length == y.length &&
                       x.format.foreground() == y.format.foreground();
            });
        if (!same) {
            b.layout()->setFormats(want);
            if (from < 0) from = b.position();
            to = b.position() + b.length();
        }
        boxStart += BoxSpan(b);
        b = b.next();
    }
    if (from >= 0) {
        // Format changes must reach the layout now, or they would be reported
        // with the next edit as part of it. The repaint they ask for is this one.
        const QSignalBlocker quiet(document()->documentLayout());
        document()->markContentsDirty(from, std::min(to, document()->characterCount()) - from);
    }
}

void QtRichTextBox::SetSelColor(Colour colour) {
    const std::int32_t start = SelStart();
    const std::int32_t length = SelLength();
    if (length <= 0 || !colours_.Fill(start, length, colour)) return;
    if (redraw_) {
        viewport()->update(VisibleRegionOf(start, start + length));
    } else if (dirtyFrom_ >= dirtyTo_) {
        dirtyFrom_ = start;
        dirtyTo_ = start + length;
    } else {
        dirtyFrom_ = std::min(dirtyFrom_, start);
        dirtyTo_ = std::max(dirtyTo_, start + length);
    }
}

QRegion QtRichTextBox::VisibleRegionOf(std::int32_t from, std::int32_t to) const {
    QRegion region;
    QTextBlock b = firstVisibleBlock();
    if (from >= to || !b.isValid()) return region;
    const QPointF offset = contentOffset();
    const int height = viewport()->height();
    std::int32_t boxStart = b.position() + b.blockNumber();
    // Only the blocks on screen are looked at: a colouring far off costs nothing here.
    for (; b.isValid() && boxStart < to; b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(offset);
        if (r.top() > height) break;
        const std::int32_t boxEnd = boxStart + BoxSpan(b);
        if (boxEnd > from)
            region += QRect(0, int(r.top()), viewport()->width(), int(std::ceil(r.height())) + 1);
        boxStart = boxEnd;
    }
    return region;
}

std::vector<Colour> QtRichTextBox::ColorRange(std::int32_t start, std::int32_t length) const {
    start = Clamped(start);
    return colours_.Range(start, std::clamp(length, 0, TextLength() - start));
}

// ---- keeping the model in step with edits ----

void QtRichTextBox::OnContentsChange(int from, int /*removed*/, int added) {
    cacheValid_ = false;
    if (replacing_ > 0) return;
    // Qt's counts are not exact at the document's end (they may include its
    // final paragraph mark), so only the start and the added range are
    // trusted; what was removed follows from the lengths before and after.
    const QTextDocument* doc = document();
    const int lastQt = doc->characterCount() - 1;
    from = std::clamp(from, 0, lastQt);
    const int addEnd = std::clamp(from + added, from, lastQt);
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(addEnd);
    const std::int32_t boxFrom = from + first.blockNumber();
    const std::int32_t boxAdded = (addEnd - from) + (last.blockNumber() - first.blockNumber());
    const std::int32_t oldLength = colours_.Size();
    const std::int32_t boxRemoved =
        std::clamp(oldLength - DocumentLength() + boxAdded, 0, std::max(oldLength - boxFrom, 0));

    Colour colour = 0;
    if (boxRemoved > 0 && boxFrom < oldLength)
        colour = colours_.At(boxFrom);
    else if (boxFrom > 0 && boxFrom <= oldLength)
        colour = colours_.At(boxFrom - 1);
    colours_.Erase(std::min(boxFrom, oldLength), boxRemoved);
    colours_.Insert(std::min(boxFrom, colours_.Size()), boxAdded, colour);
    if (colours_.Size() != DocumentLength()) // never expected; keep the model usable all the same
        colours_.Assign(DocumentLength(), 0);

    if (sel_ && editing_ == 0) {
        if (selPending_) {
            auto shift = [&](std::int32_t p) {
                if (p >= boxFrom + boxRemoved) return p - boxRemoved + boxAdded;
                return std::min(p, boxFrom);
            };
            const std::int32_t a = shift(sel_->start);
            const std::int32_t b = shift(sel_->start + sel_->length);
            sel_ = Selection{a, b - a};
        } else {
            sel_.reset(); // the widget's cursor, moved by the edit, is the selection now
        }
    }

    // The touched blocks carry formats for their old text, which the layout
    // is about to use: the first and last get theirs now, and so do those in
    // between unless there are many (they are new; the paint sees to them).
    std::int32_t boxStart = first.position() + first.blockNumber();
    const bool all = last.blockNumber() - first.blockNumber() < kEagerBlocks;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (all || b == first || b == last) b.layout()->setFormats(RangesOf(b, boxStart));
        if (b == last) break;
        boxStart += BoxSpan(b);
    }
    document()->markContentsDirty(first.position(), last.position() + last.length() - first.position());
    if (editing_ == 0) changePending_ = true;
}

void QtRichTextBox::OnContentsChanged() {
    if (!changePending_) return;
    changePending_ = false;
    ++inChange_;
    RaiseChange();
    --inChange_;
    if (sel_ && selPending_ && !syncQueued_) SetSelection(*sel_);
}

// ---- window ----

void QtRichTextBox::SetFocus() {
    SyncSelection();
    setFocus(Qt::OtherFocusReason); // a disabled widget ignores it
}

void QtRichTextBox::Refresh() {
    // Painting on has already asked for exactly what changed. It goes out with
    // the widget's own repaint of the edit, in the same pass of the event loop
    // and before the next key is read: one paint a keystroke instead of two.
    SyncSelection();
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

void QtRichTextBox::HideVScrollBar() {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void QtRichTextBox::SetTextFont(const QFont& font) {
    setFont(font);
}

// ---- events ----

void QtRichTextBox::paintEvent(QPaintEvent* e) {
    if (!redraw_) {
        // Painting is off: nothing is drawn, and what was asked for is drawn when it comes on.
        heldPaint_ += e->region();
        return;
    }
    ++paints_;
    ApplyVisibleFormats();
    QPlainTextEdit::paintEvent(e);
}

void QtRichTextBox::keyPressEvent(QKeyEvent* e) {
    SyncSelection();
    std::int16_t code =
        VirtualKeyOf({e->key(), e->modifiers(), e->nativeVirtualKey(), e->nativeScanCode()}, keyPlatform_);
    std::int16_t shift = ShiftMaskOf(e->modifiers(), e->key(), true);
    if (code != 0) {
        KeyDown.Raise(code, shift);
        if (code == 0) { // the handler took the key
            e->accept();
            return;
        }
    }
    QString text = e->text();
    // Delete types no character on Windows, though X11 gives it one.
    if (!text.isEmpty() && e->key() != Qt::Key_Delete) {
        const std::int16_t typed = ByteOfChar(text[0]);
        std::int16_t ascii = typed;
        KeyPress.Raise(ascii);
        if (ascii == 0) {
            e->accept();
            return;
        }
        if (ascii != typed) text = QString(CharOfByte(static_cast<unsigned char>(ascii)));
    }
    // A typed character that no byte shows is entered as the byte Text() will read.
    if (!text.isEmpty() && text[0].isPrint()) text = CanonicalText(text);
    if (text == e->text()) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    QKeyEvent changed(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                      e->nativeModifiers(), text, e->isAutoRepeat(), e->count());
    QPlainTextEdit::keyPressEvent(&changed);
    e->setAccepted(changed.isAccepted());
}

void QtRichTextBox::keyReleaseEvent(QKeyEvent* e) {
    // Windows repeats only the key-down of a held key.
    if (!e->isAutoRepeat()) {
        std::int16_t code = VirtualKeyOf(
            {e->key(), e->modifiers(), e->nativeVirtualKey(), e->nativeScanCode()}, keyPlatform_);
        std::int16_t shift = ShiftMaskOf(e->modifiers(), e->key(), false);
        if (code != 0) KeyUp.Raise(code, shift);
    }
    QPlainTextEdit::keyReleaseEvent(e);
}

void QtRichTextBox::mousePressEvent(QMouseEvent* e) {
    SyncSelection();
    QPlainTextEdit::mousePressEvent(e);
}

void QtRichTextBox::mouseReleaseEvent(QMouseEvent* e) {
    SyncSelection();
    QPlainTextEdit::mouseReleaseEvent(e);
}

void QtRichTextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    SyncSelection();
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

void QtRichTextBox::mouseMoveEvent(QMouseEvent* e) {
    SyncSelection();
    {
        // The event comes from the text area; the box's client area starts at its frame.
        const QPointF at = e->position() + QPointF(viewport()->pos());
        std::int16_t button = ButtonMaskOf(e->buttons());
        std::int16_t shift = ShiftMaskOf(e->modifiers(), 0, true);
        float x = PixelsToTwips(at.x(), logicalDpiX());
        float y = PixelsToTwips(at.y(), logicalDpiY());
        MouseMove.Raise(button, shift, x, y);
    }
    QPlainTextEdit::mouseMoveEvent(e);
}

void QtRichTextBox::inputMethodEvent(QInputMethodEvent* e) {
    SyncSelection();
    if (e->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent changed(e->preeditString(), e->attributes());
    changed.setCommitString(CanonicalText(e->commitString()), e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&changed);
    e->setAccepted(changed.isAccepted());
}

void QtRichTextBox::focusInEvent(QFocusEvent* e) {
    SyncSelection();
    QPlainTextEdit::focusInEvent(e);
}

QMimeData* QtRichTextBox::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(PlainUnicode(SelText()));
    return data;
}

void QtRichTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QMimeData canonical;
    canonical.setText(CanonicalText(source->text()));
    QPlainTextEdit::insertFromMimeData(&canonical);
}

} // namespace qm
