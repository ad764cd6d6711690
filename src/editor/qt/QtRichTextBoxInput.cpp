// The rich text box's input: keys, mouse, input method and clipboard, raised as the box's events.
#include "editor/qt/QtRichTextBox.h"

#include "base/LineBreaks.h"
#include "base/Twips.h"
#include "editor/qt/ByteCodec.h"
#include "platform/Platform.h"

#include <QKeyEvent>
#include <QMimeData>

namespace qm {

void QtRichTextBox::keyPressEvent(QKeyEvent* e) {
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
    // Insert switches between inserting and typing over, as in a Windows text box.
    if (e->key() == Qt::Key_Insert && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        emit OverwriteModeChanged(overwriteMode());
        e->accept();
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
        if (ascii == 0) {
            e->accept();
            return;
        }
        if (ascii != typed) text = QString(CharOfByte(static_cast<unsigned char>(ascii)));
    }
    // Undo and redo go through the box, which raises their Change when Qt is done.
    const bool undo = e->matches(QKeySequence::Undo);
    const bool redo =
        e->matches(QKeySequence::Redo) ||
        (e->key() == Qt::Key_Y && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
    if (undo || redo) {
        UndoRedo(redo);
        e->accept();
        return;
    }
    // A typed character that no byte shows is entered as the byte Text() will read.
    if (!text.isEmpty() && text[0].isPrint()) text = CanonicalText(text);
    if (text == e->text()) {
        QPlainTextEdit::keyPressEvent(e);
    } else {
        QKeyEvent changed(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                          e->nativeModifiers(), text, e->isAutoRepeat(), e->count());
        QPlainTextEdit::keyPressEvent(&changed);
        e->setAccepted(changed.isAccepted());
    }
    // Tab and Shift+Tab are the script's keys: an unused one must not travel up
    // to a parent that moves the focus out of the box.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) e->accept();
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

void QtRichTextBox::mouseMoveEvent(QMouseEvent* e) {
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
    if (e->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent changed(e->preeditString(), e->attributes());
    changed.setCommitString(CanonicalText(e->commitString()), e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&changed);
    e->setAccepted(changed.isAccepted());
}

QMimeData* QtRichTextBox::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(PlainUnicode(BoxTextToFileBytes(SelText(), platform::ClipboardLineBreak())));
    return data;
}

void QtRichTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QMimeData canonical;
    canonical.setText(CanonicalText(source->text()));
    QPlainTextEdit::insertFromMimeData(&canonical);
}

} // namespace qm
