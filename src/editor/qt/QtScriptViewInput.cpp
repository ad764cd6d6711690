// The script view's input: keys, mouse, input method, clipboard and drag and drop, raised as the box's
// events.
#include "editor/qt/QtScriptView.h"

#include "base/LineBreaks.h"
#include "base/Twips.h"
#include "editor/qt/ByteCodec.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>

namespace qm {

namespace {

// The bytes typed or pasted text enters: every kind of line break one CR LF,
// every other character the byte whose glyph it is.
std::string TypedBytes(const QString& text) {
    const QString canonical = CanonicalText(text);
    std::string out;
    out.reserve(std::size_t(canonical.size()) + std::size_t(canonical.size() / 16));
    for (QChar ch : canonical) {
        if (ch == u'\n')
            out += "\r\n";
        else
            out += char(ByteOfChar(ch));
    }
    return out;
}

bool IsWordByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' ||
           b >= 0xC0;
}

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t';
}

// Punctuation and other signs: a run of them (":=", "();", a "////" rule) is one word to the word keys, as
// the box before the view and Kate take it.
bool IsSignByte(char c) {
    return !IsWordByte(c) && !IsBlankByte(c) && c != '\r' && c != '\n';
}

bool Only(const QKeyEvent* e, Qt::KeyboardModifiers modifiers) {
    return (e->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

} // namespace

// ---- positions the keys move by ----

std::int32_t QtScriptView::NextPosition(std::int32_t pos) const {
    if (pos >= TextLength()) return TextLength();
    // A line break is stepped over whole.
    if (text_->At(pos) == '\r' && pos + 1 < TextLength() && text_->At(pos + 1) == '\n') return pos + 2;
    return pos + 1;
}

std::int32_t QtScriptView::PreviousPosition(std::int32_t pos) const {
    if (pos <= 0) return 0;
    if (pos >= 2 && text_->At(pos - 1) == '\n' && text_->At(pos - 2) == '\r') return pos - 2;
    return pos - 1;
}

std::int32_t QtScriptView::WordStart(std::int32_t pos) const {
    const std::int32_t lineStart = LineStartOf(pos);
    while (pos > lineStart && IsWordByte(text_->At(pos - 1)))
        --pos;
    return pos;
}

std::int32_t QtScriptView::PreviousWordStart(std::int32_t pos) const {
    if (pos <= 0) return 0;
    // Back over the blanks before the caret, then over the word before them.
    std::int32_t at = PreviousPosition(pos);
    const std::int32_t lineStart = LineStartOf(at);
    while (at > lineStart && IsBlankByte(text_->At(at)))
        --at;
    if (IsWordByte(text_->At(at))) return WordStart(at + 1);
    if (IsSignByte(text_->At(at)))
        while (at > lineStart && IsSignByte(text_->At(at - 1)))
            --at;
    return at;
}

std::int32_t QtScriptView::NextWordStart(std::int32_t pos) const {
    // Over the word or the run of signs after the caret (or one character), then over the blanks after it.
    std::int32_t to = WordEnd(pos);
    if (to == pos && pos < TextLength() && IsSignByte(text_->At(pos))) {
        const std::int32_t lineEnd = LineEndOf(pos);
        while (to < lineEnd && IsSignByte(text_->At(to)))
            ++to;
    }
    if (to == pos) to = NextPosition(pos);
    while (to < TextLength() && IsBlankByte(text_->At(to)))
        ++to;
    return to;
}

std::int32_t QtScriptView::WordEnd(std::int32_t pos) const {
    const std::int32_t lineEnd = LineEndOf(pos);
    while (pos < lineEnd && IsWordByte(text_->At(pos)))
        ++pos;
    return pos;
}

// ---- keys ----

void QtScriptView::InsertTyped(const QString& text, EditKind kind) {
    const std::string bytes = TypedBytes(text);
    if (bytes.empty()) return;
    std::int32_t start = SelStart();
    std::int32_t length = SelLength();
    // A caret that code left between CR and LF shows at the line's end: what is typed goes there.
    if (length == 0 && InsideBreak(start)) --start;
    // Typing over replaces the character after the caret, never a line break.
    if (overwrite_ && length == 0 && caret_ < LineEndOf(caret_)) length = 1;
    UserEdit(start, length, bytes, kind);
}

bool QtScriptView::HandleMoveKey(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const std::int32_t line = text_->LineOf(caret_);
    const auto vertical = [&](int lines) {
        if (wantedX_ < 0) wantedX_ = XOf(caret_);
        const int target = std::clamp(line + lines, 0, text_->Lines() - 1);
        const double keep = wantedX_;
        MoveCaret(PositionAtX(target, keep), shift);
        wantedX_ = keep;
    };
    switch (e->key()) {
    case Qt::Key_Left:
        if (!shift && SelLength() > 0)
            MoveCaret(SelStart(), false);
        else
            MoveCaret(ctrl ? PreviousWordStart(caret_) : PreviousPosition(caret_), shift);
        wantedX_ = -1;
        return true;
    case Qt::Key_Right:
        if (!shift && SelLength() > 0) {
            MoveCaret(SelStart() + SelLength(), false);
        } else if (ctrl) {
            MoveCaret(NextWordStart(caret_), shift);
        } else {
            MoveCaret(NextPosition(caret_), shift);
        }
        wantedX_ = -1;
        return true;
    case Qt::Key_Up:
        if (ctrl) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
            return true;
        }
        vertical(-1);
        return true;
    case Qt::Key_Down:
        if (ctrl) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
            return true;
        }
        vertical(1);
        return true;
    case Qt::Key_PageUp:
        verticalScrollBar()->setValue(verticalScrollBar()->value() - VisibleLines());
        vertical(-VisibleLines());
        return true;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + VisibleLines());
        vertical(VisibleLines());
        return true;
    case Qt::Key_Home:
        MoveCaret(ctrl ? 0 : text_->LineStart(line), shift);
        wantedX_ = -1;
        return true;
    case Qt::Key_End:
        MoveCaret(ctrl ? TextLength() : text_->LineEnd(line), shift);
        wantedX_ = -1;
        return true;
    default:
        return false;
    }
}

void QtScriptView::keyPressEvent(QKeyEvent* e) {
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
    e->accept();
    // Insert switches between inserting and typing over, as in a Windows text box.
    if (e->key() == Qt::Key_Insert && Only(e, Qt::NoModifier)) {
        overwrite_ = !overwrite_;
        RestartBlink();
        emit OverwriteModeChanged(overwrite_);
        return;
    }
    // Alt with a key types nothing and raises no KeyPress in a Windows text
    // box: it belongs to the menus. AltGr is not Alt: X11 reports it as a
    // shift level of its own, Windows as Ctrl+Alt, and what it types is typed.
    if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    QString text = e->text();
    // Delete types no character on Windows, though X11 gives it one.
    if (!text.isEmpty() && e->key() != Qt::Key_Delete) {
        const std::int16_t typed = ByteOfChar(text[0]);
        std::int16_t ascii = typed;
        KeyPress.Raise(ascii);
        if (ascii == 0) return;
        if (ascii != typed) {
            // Another byte typed instead: as if its key had been pressed.
            InsertTyped(QString(CharOfByte(static_cast<unsigned char>(ascii))));
            return;
        }
    }
    // Ctrl with a key is a command; Ctrl+Alt is AltGr on Windows, and types.
    const bool ctrl = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    if (e->matches(QKeySequence::Undo)) return Undo();
    if (e->matches(QKeySequence::Redo) || (e->key() == Qt::Key_Y && Only(e, Qt::ControlModifier)))
        return Redo();
    if (e->matches(QKeySequence::SelectAll)) {
        SetSelection(0, TextLength());
        OfferSelection();
        return;
    }
    if (e->matches(QKeySequence::Copy) || (e->key() == Qt::Key_Insert && Only(e, Qt::ControlModifier)))
        return Copy();
    if (e->matches(QKeySequence::Cut) || (e->key() == Qt::Key_Delete && Only(e, Qt::ShiftModifier))) {
        if (SelLength() == 0) return;
        Copy();
        UserEdit(SelStart(), SelLength(), "", EditKind::Command);
        return;
    }
    if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && Only(e, Qt::ShiftModifier)))
        return Paste();
    if (HandleMoveKey(e)) {
        if (e->modifiers() & Qt::ShiftModifier) OfferSelection();
        return;
    }
    // Backspace and Delete act where the caret is shown, at the line's end for one between CR and LF.
    const std::int32_t caret = InsideBreak(caret_) ? caret_ - 1 : caret_;
    switch (e->key()) {
    case Qt::Key_Backspace:
        if (SelLength() > 0)
            UserEdit(SelStart(), SelLength(), "", EditKind::Deleting);
        else if (caret > 0) {
            const std::int32_t from = ctrl ? PreviousWordStart(caret) : PreviousPosition(caret);
            UserEdit(from, caret - from, "", EditKind::Deleting);
        }
        return;
    case Qt::Key_Delete:
        if (SelLength() > 0)
            UserEdit(SelStart(), SelLength(), "", EditKind::Deleting);
        else if (caret < TextLength()) {
            const std::int32_t to = ctrl ? NextWordStart(caret) : NextPosition(caret);
            UserEdit(caret, to - caret, "", EditKind::Deleting);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A line break is a step of its own: the typing after it starts another.
        InsertTyped(QStringLiteral("\n"), EditKind::Command);
        return;
    case Qt::Key_Tab:
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) InsertTyped(QStringLiteral("\t"));
        return;
    case Qt::Key_Backtab:
        return;
    default:
        break;
    }
    // A typed character that no byte shows is entered as the byte Text() will read.
    if (!text.isEmpty() && text[0].isPrint() && !ctrl) {
        InsertTyped(text);
        return;
    }
    e->ignore();
}

void QtScriptView::keyReleaseEvent(QKeyEvent* e) {
    // Windows repeats only the key-down of a held key.
    if (!e->isAutoRepeat()) {
        std::int16_t code = VirtualKeyOf(
            {e->key(), e->modifiers(), e->nativeVirtualKey(), e->nativeScanCode()}, keyPlatform_);
        std::int16_t shift = ShiftMaskOf(e->modifiers(), e->key(), false);
        if (code != 0) KeyUp.Raise(code, shift);
    }
    QAbstractScrollArea::keyReleaseEvent(e);
}

// ---- clipboard ----

void QtScriptView::Copy() const {
    if (SelLength() == 0) return;
    QApplication::clipboard()->setText(
        PlainUnicode(BoxTextToFileBytes(SelText(), platform::ClipboardLineBreak())));
}

void QtScriptView::Paste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return;
    const std::string bytes = TypedBytes(data->text());
    if (SelLength() > 0)
        UserEdit(SelStart(), SelLength(), bytes, EditKind::Command);
    else if (!bytes.empty())
        UserEdit(InsideBreak(caret_) ? caret_ - 1 : caret_, 0, bytes, EditKind::Command);
}

void QtScriptView::OfferSelection() {
    if (selectionClipboard_ && SelLength() > 0) selectionClipboard_->SetText(SelText());
}

// ---- mouse ----

void QtScriptView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton && selectionClipboard_) {
        // The selection's text goes in where the click is, in place of
        // nothing, as one step; the caret stands after it.
        const std::int32_t pos = PositionInView(e->position());
        const std::string bytes = selectionClipboard_->GetText();
        if (!bytes.empty()) {
            SetSelection(pos, pos);
            UserEdit(pos, 0, bytes, EditKind::Command);
        }
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    const QPoint at = e->position().toPoint();
    const std::int32_t pos = PositionInView(e->position());
    // A press soon after a double-click, where it was, is the third click.
    const bool third = clicks_ == 2 && lastClick_.isValid() &&
                       lastClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                       (at - lastClickAt_).manhattanLength() < QApplication::startDragDistance() * 2;
    lastClick_.restart();
    lastClickAt_ = at;
    wantedX_ = -1;
    if (third) {
        clicks_ = 3;
        const std::int32_t line = text_->LineOf(pos);
        clickFrom_ = text_->LineStart(line);
        clickTo_ = line + 1 < text_->Lines() ? text_->LineStart(line + 1) : TextLength();
        SetSelection(clickFrom_, clickTo_);
        OfferSelection();
        selecting_ = true;
        return;
    }
    clicks_ = 1;
    if (e->modifiers() & Qt::ShiftModifier) {
        MoveCaret(pos, true);
        selecting_ = true;
        return;
    }
    if (SelLength() > 0 && pos >= SelStart() && pos < SelStart() + SelLength()) {
        // Perhaps the start of dragging the selection away.
        dragPending_ = true;
        pressAt_ = at;
        return;
    }
    clickFrom_ = clickTo_ = pos;
    MoveCaret(pos, false);
    selecting_ = true;
}

void QtScriptView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const std::int32_t pos = PositionInView(e->position());
    clicks_ = 2;
    lastClick_.restart();
    lastClickAt_ = e->position().toPoint();
    dragPending_ = false;
    clickFrom_ = WordStart(pos);
    clickTo_ = WordEnd(pos);
    if (clickFrom_ == clickTo_) clickTo_ = NextPosition(pos);
    SetSelection(clickFrom_, clickTo_);
    OfferSelection();
    selecting_ = true;
}

void QtScriptView::mouseMoveEvent(QMouseEvent* e) {
    {
        // The event comes from the text area; the box's client area starts at its frame.
        const QPointF at = e->position() + QPointF(viewport()->pos());
        std::int16_t button = ButtonMaskOf(e->buttons());
        std::int16_t shift = ShiftMaskOf(e->modifiers(), 0, true);
        float x = PixelsToTwips(at.x(), logicalDpiX());
        float y = PixelsToTwips(at.y(), logicalDpiY());
        MouseMove.Raise(button, shift, x, y);
    }
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint at = e->position().toPoint();
    if (dragPending_) {
        if ((at - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
        dragPending_ = false;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(PlainUnicode(BoxTextToFileBytes(SelText(), platform::ClipboardLineBreak())));
        drag->setMimeData(data);
        const std::int32_t from = SelStart();
        const std::int32_t length = SelLength();
        const std::string moved = SelText();
        if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) == Qt::MoveAction &&
            drag->target() != viewport() && TextRange(from, length) == moved)
            UserEdit(from, length, "", EditKind::Command); // moved to another program
        // However the drag ended, nothing of it stays over the text.
        dragOver_ = false;
        autoScroll_.stop();
        SetDropMark(-1);
        return;
    }
    if (!selecting_) return;
    // Held outside the text area, the selection goes on while the text scrolls.
    dragAt_ = e->position();
    if (viewport()->rect().contains(at))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(50, this);
    ExtendSelectionTo(dragAt_);
}

void QtScriptView::AutoScroll() {
    QScrollBar* v = verticalScrollBar();
    if (dragOver_) {
        // A drag held within a few pixels of the top or the bottom scrolls the text under it.
        const int edge = std::min(viewport()->height() / 3, 20);
        if (dragAt_.y() < edge)
            v->setValue(v->value() - 1);
        else if (dragAt_.y() >= viewport()->height() - edge)
            v->setValue(v->value() + 1);
        else
            autoScroll_.stop();
        MarkDrop();
        return;
    }
    if (dragAt_.y() < 0)
        v->setValue(v->value() - 1);
    else if (dragAt_.y() >= viewport()->height())
        v->setValue(v->value() + 1);
    ExtendSelectionTo(dragAt_);
}

void QtScriptView::ExtendSelectionTo(QPointF at) {
    const std::int32_t pos = PositionInView(at);
    if (clicks_ == 1) {
        MoveCaret(pos, true);
    } else if (clicks_ == 2) {
        // By whole words from the one double-clicked.
        if (pos < clickFrom_)
            SetSelection(clickTo_, WordStart(pos));
        else
            SetSelection(clickFrom_, std::max(clickTo_, WordEnd(pos)));
        EnsureCaretVisible();
    } else {
        const std::int32_t line = text_->LineOf(pos);
        if (pos < clickFrom_)
            SetSelection(clickTo_, text_->LineStart(line));
        else
            SetSelection(clickFrom_, line + 1 < text_->Lines() ? text_->LineStart(line + 1) : TextLength());
        EnsureCaretVisible();
    }
}

void QtScriptView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    if (dragPending_) {
        // A click in the selection that dragged nothing puts the caret there.
        dragPending_ = false;
        MoveCaret(PositionInView(e->position()), false);
    }
    if (selecting_) OfferSelection();
    selecting_ = false;
    autoScroll_.stop();
}

// ---- drag and drop ----

void QtScriptView::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
    else
        e->ignore();
}

void QtScriptView::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    // A mark shows where the text would go; the selection stays what a drag from here moves.
    dragOver_ = true;
    dragFromHere_ = e->source() == this;
    dragAt_ = e->position();
    MarkDrop();
    if (!autoScroll_.isActive()) autoScroll_.start(50, this);
    e->acceptProposedAction();
}

void QtScriptView::MarkDrop() {
    const std::int32_t pos = PositionInView(dragAt_);
    const bool ontoItself = dragFromHere_ && pos >= SelStart() && pos <= SelStart() + SelLength();
    SetDropMark(ontoItself ? -1 : pos);
}

void QtScriptView::dragLeaveEvent(QDragLeaveEvent* e) {
    dragOver_ = false;
    autoScroll_.stop();
    SetDropMark(-1);
    QAbstractScrollArea::dragLeaveEvent(e);
}

void QtScriptView::SetDropMark(std::int32_t pos) {
    if (pos == dropMark_) return;
    for (std::int32_t at : {dropMark_, pos})
        if (at >= 0) viewport()->update(PositionRect(at).adjusted(-2, 0, 2, 0));
    dropMark_ = pos;
}

void QtScriptView::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    dragOver_ = false;
    autoScroll_.stop();
    SetDropMark(-1);
    const std::int32_t pos = PositionInView(e->position());
    const std::string bytes = TypedBytes(e->mimeData()->text());
    e->acceptProposedAction();
    if (e->source() == this && e->dropAction() == Qt::MoveAction) {
        // Moved within the box: one step, taken out here and put in there.
        const std::int32_t from = SelStart();
        const std::int32_t length = SelLength();
        if (pos >= from && pos <= from + length) return;
        // The text stays where it was on the screen: taking the text out must not scroll to where it was.
        const int top = verticalScrollBar()->value();
        const int left = horizontalScrollBar()->value();
        History().BeginStep();
        const std::string taken = SelText();
        UserEdit(from, length, "", EditKind::Command);
        const std::int32_t at = pos > from ? pos - length : pos;
        UserEdit(at, 0, taken, EditKind::Command);
        History().EndStep();
        verticalScrollBar()->setValue(top);
        horizontalScrollBar()->setValue(left);
        SetSelection(at, at + std::int32_t(taken.size()));
        EnsureCaretVisible();
        // The drag must not take it out again.
        e->setDropAction(Qt::CopyAction);
        return;
    }
    UserEdit(pos, 0, bytes, EditKind::Command);
    SetSelection(pos, pos + std::int32_t(bytes.size()));
}

// ---- input method ----

void QtScriptView::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty()) InsertTyped(e->commitString());
    if (preedit_ != e->preeditString()) {
        preedit_ = e->preeditString();
        UpdateSpan(caret_, caret_);
    }
    e->accept();
}

QVariant QtScriptView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font_;
    case Qt::ImCursorPosition:
        return caret_ - LineStartOf(caret_);
    case Qt::ImAnchorPosition: {
        // Within the line the surrounding text holds.
        const std::int32_t start = LineStartOf(caret_);
        return std::clamp(anchor_ - start, 0, std::min(LineEndOf(caret_) - start, 4096));
    }
    case Qt::ImSurroundingText: {
        const std::int32_t start = LineStartOf(caret_);
        return PlainUnicode(TextRange(start, std::min(LineEndOf(caret_) - start, 4096)));
    }
    case Qt::ImCurrentSelection:
        return PlainUnicode(SelText());
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace qm
