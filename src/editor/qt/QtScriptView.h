// The script box as a view of its own over the core's text: only what is in view is laid out and painted.
#pragma once

#include "editor/LineWidths.h"
#include "editor/RichTextBox.h"
#include "editor/ScriptText.h"
#include "editor/TextMarks.h"
#include "editor/qt/KeyCodes.h"
#include "editor/qt/QtClipboard.h"
#include "editor/qt/WidgetBox.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFont>
#include <QRegion>

#include <array>
#include <memory>
#include <utility>

namespace qm {

// The text lives once, in bytes, in a ScriptText (with its colours, line
// starts and undo history); Windows-1252 glyphs are made only for the
// characters painted. A line is laid out by the advance of each byte in the
// script font (no shaping and no kerning, so a run drawn in one piece lands
// where the sums put each character) and tabs every TabColumns spaces: a
// position's x is a sum over its line up to it, and a long line is drawn only
// from the first column in view to the last.
//
// A line break is CR LF, two positions; the caret the user moves never stands
// between them, though code may put it there (it shows at the line's end).
//
// Vertical scroll positions (PostVScroll, the scroll info) are in pixels, as a
// rich edit control counts them; the view scrolls by whole lines, so a
// position is rounded to the nearest line top.
//
// The code is split by concern: QtScriptView.cpp (text, selection, window),
// QtScriptViewPaint.cpp (layout and painting), QtScriptViewInput.cpp (keys,
// mouse, input method, clipboard, drag and drop).
class QtScriptView : public WidgetBox<QAbstractScrollArea> {
    Q_OBJECT
    // For tools outside the program (the start-up probe) that know no class of ours.
    Q_PROPERTY(int textLength READ TextLength)
public:
    static constexpr int TabColumns = 4;

    explicit QtScriptView(QWidget* parent = nullptr);
    ~QtScriptView() override;

    std::string Text() const override { return text_->Range(0, text_->Size()); }
    SharedText ShareText() override { return text_->Share(); }
    void SetText(std::string_view text) override;
    std::string TextRTF() const override;
    void SetTextRTF(std::string_view rtf) override;

    std::int32_t SelStart() const override { return std::min(anchor_, caret_); }
    void SetSelStart(std::int32_t pos) override;
    std::int32_t SelLength() const override { return std::abs(caret_ - anchor_); }
    void SetSelLength(std::int32_t len) override;
    std::string SelText() const override { return text_->Range(SelStart(), SelLength()); }
    std::int32_t CaretPosition() const override { return caret_; }
    void SetSelection(std::int32_t anchor, std::int32_t caret) override;
    void SetSelText(std::string_view text) override;
    void SetSelColor(Colour colour) override { PaintRange(SelStart(), SelLength(), colour); }
    // Fills the colours; the selection stays as it is.
    void PaintRange(std::int32_t start, std::int32_t length, Colour colour) override;

    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    void Refresh() override {}

    std::shared_ptr<LiveDocument> DetachDocument() override;
    void AttachDocument(const std::shared_ptr<LiveDocument>& document) override;

    void SetRedraw(bool on) override;
    void PostVScroll(std::int32_t pos) override;
    ScrollInfo GetVScrollInfo() const override;
    void SetVScrollInfo(const ScrollInfo& info) override;
    void HideVScrollBar() override { setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }
    void SetSavePoint() override { text_->History().MarkSaved(); }
    void DropSavePoint() override { text_->History().DropSaved(); }
    bool AtSavePoint() const override { return text_->History().AtSaved(); }
    // Leaves the right `pixels` of the box out of the text area (the editor's own scroll bar stands there).
    void SetCoveredRight(int pixels) { setViewportMargins(0, 0, std::max(0, pixels), 0); }
    // Height of one line in pixels, the unit of the scroll positions.
    int LinePixels() const { return lineHeight_; }
    // Blank pixels left of the text (lines start at the top of the text area).
    static constexpr int Margin = 4;

    std::int32_t TextLength() const override { return text_->Size(); }
    std::string TextRange(std::int32_t start, std::int32_t length) const override;
    std::int32_t LineCount() const override { return text_->Lines(); }
    std::int32_t LineStartOf(std::int32_t pos) const override;
    std::int32_t LineEndOf(std::int32_t pos) const override;
    std::int32_t LineIndexOf(std::int32_t pos) const override { return text_->LineOf(Clamped(pos)); }
    std::int32_t PositionOfLine(std::int32_t line) const override;
    TextEdit LastEdit() const override { return edit_; }
    std::optional<std::uint64_t> ColourRevision() const override { return colourRevision_; }
    std::vector<Colour> ColorRange(std::int32_t start, std::int32_t length) const override;
    std::int32_t TextWidth(std::string_view text) const override;
    PixelPoint CaretPos() const override;

    // Takes back the last step of edits, or does again the last one taken
    // back; Change is raised once the caret stands after what was put back.
    void Undo() { UndoRedo(false); }
    void Redo() { UndoRedo(true); }
    UndoHistory& History() { return text_->History(); }

    // The marks drawn over the text (a wavy line under each span, its message
    // as a tool tip), null for none; they must outlive the view or be unset.
    // The gutter draws those of its script view.
    void SetMarks(const TextMarks* marks);
    const TextMarks* Marks() const { return marks_; }

    // The clipboard that text selected with the mouse or the keys is offered
    // on, and that a middle click pastes from where it clicks: the system's
    // selection where it keeps one (X11), else none. Null for none; it must
    // outlive the view or be unset.
    void SetSelectionClipboard(Clipboard* clipboard) { selectionClipboard_ = clipboard; }

    void SetTextFont(const QFont& font);
    bool RedrawOn() const { return redraw_; }
    bool OverwriteMode() const { return overwrite_; }
    // Paint events the text area received, and the area they covered since the last call; for the tests.
    int Paints() const { return paints_; }
    QRegion TakePainted() { return std::exchange(painted_, QRegion()); }
    // Lines laid out by the paints so far; for the tests.
    int LinesPainted() const { return linesPainted_; }
    // The caret's rectangle in the text area's pixels, and that of a caret at pos.
    QRect CaretRect() const { return PositionRect(caret_); }
    QRect PositionRect(std::int32_t pos) const;
    // The position nearest a point of the text area (in its logical pixels, which at a scale of 1.5 or 2
    // fall between whole numbers).
    std::int32_t PositionInView(QPointF viewportPoint) const;
    std::int32_t PositionAt(PixelPoint point) const override {
        return PositionInView(QPoint(point.x, point.y) - viewport()->pos());
    }
    // The caret and the end of the selection it moves (the anchor stays).
    std::int32_t Caret() const { return caret_; }
    // Where a drag over the text would drop it, -1 while none is over it.
    std::int32_t DropMark() const { return dropMark_; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The Insert key switched between inserting and typing over.
    void OverwriteModeChanged(bool overwrite);
    // The caret or the selection moved, by the user, an edit or code.
    void CaretMoved();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void ShowNewText();
    // The wavy lines of the marks in the lines first..last.
    void PaintMarks(QPainter& p, int first, int last);
    class Detached;

    std::int32_t Clamped(std::int32_t pos) const { return std::clamp(pos, 0, text_->Size()); }
    bool InsideBreak(std::int32_t pos) const;
    // Replaces start..start+length with bytes as the user's edit of this kind, raises Change.
    void UserEdit(std::int32_t start, std::int32_t length, std::string_view bytes, EditKind kind);
    void Replaced(std::int32_t start, std::int32_t removed, std::int32_t added, bool oneLine);
    void GatherEdit(std::int32_t start, std::int32_t removed, std::int32_t added);
    void ChangeRaised() override { edit_ = {}; }
    void UndoRedo(bool redo);
    void ReplaceAll(std::string_view bytes, const std::vector<Colour>* colours);
    // Moves the caret (keeping the anchor when extending) and brings it into view.
    void MoveCaret(std::int32_t pos, bool extend);
    void EnsureCaretVisible();
    void UpdateScrollBars();
    void RestartBlink();
    void SelectionMoved();
    void UpdateCaret();
    // The caret as painted: on whole device pixels, at those nearest its place, at least one wide.
    QRectF CaretArea() const;

    // The metrics of the font set now.
    void FontChanged();
    // Layout: x of a position within its line, and the position at an x.
    double XOf(std::int32_t pos) const;
    std::int32_t PositionAtX(std::int32_t line, double x) const;
    double Advance(unsigned char byte, double x) const;
    int TextTop() const { return 0; }
    int FirstLine() const;
    int VisibleLines() const;
    // Repaints the lines holding positions from..to (to included), now or when painting comes on.
    void UpdateSpan(std::int32_t from, std::int32_t to);
    void UpdateFrom(std::int32_t from);
    void UpdateAll();

    // Input helpers.
    void Copy() const;
    void Paste();
    // The user's selection, as the selection clipboard's text.
    void OfferSelection();
    void InsertTyped(const QString& text, EditKind kind = EditKind::Typing);
    std::int32_t WordStart(std::int32_t pos) const;
    std::int32_t PreviousWordStart(std::int32_t pos) const;
    std::int32_t NextWordStart(std::int32_t pos) const;
    std::int32_t WordEnd(std::int32_t pos) const;
    std::int32_t NextPosition(std::int32_t pos) const;
    std::int32_t PreviousPosition(std::int32_t pos) const;
    bool HandleMoveKey(QKeyEvent* e);
    // The selection of a press held since, extended to a point of the text area.
    void ExtendSelectionTo(QPointF at);
    void AutoScroll();

    std::unique_ptr<ScriptText> text_;
    std::int32_t anchor_ = 0;
    std::int32_t caret_ = 0;
    double wantedX_ = -1; // the column Up and Down keep to
    TextEdit edit_;
    std::uint64_t colourRevision_ = NewColourRevision();

    QFont font_;
    LineLayout layout_;
    // Counts the fonts set, so that a document kept aside knows whether its widths still hold.
    int layoutVersion_ = 0;
    int lineHeight_ = 16;
    int ascent_ = 12;
    // Every line's width, for the horizontal bar.
    LineWidths widths_;
    // A place on a long line whose x is known, so that the next look-up there
    // walks on from it: one where the caret was measured, one where painting
    // began. An edit before it makes it stale.
    struct Mark {
        std::int32_t lineStart = -1;
        std::int32_t pos = 0;
        double x = 0;
    };
    mutable Mark caretMark_;
    mutable Mark paintMark_;
    void ForgetMarks(std::int32_t editStart = -1);

    bool redraw_ = true;
    QRegion heldPaint_;
    // While painting is off, the positions whose lines changed (from > to: none): a colouring pass paints
    // run after run, and keeping a span costs less than a region each time.
    std::int32_t heldFrom_ = 1;
    std::int32_t heldTo_ = 0;
    // The part of the text area showing the lines of positions from..to (to included); empty when none shows.
    QRect SpanRect(std::int32_t from, std::int32_t to) const;
    bool overwrite_ = false;
    // What an input method is composing, shown at the caret until it commits.
    QString preedit_;
    bool caretShown_ = true;
    QBasicTimer blink_;
    int paints_ = 0;
    QRegion painted_;
    int linesPainted_ = 0;
    int pendingScroll_ = 0;

    // Mouse: a press's count (1 click, 2 word, 3 line), where it was, the span it selected first.
    int clicks_ = 0;
    QElapsedTimer lastClick_;
    QPoint lastClickAt_;
    std::int32_t clickFrom_ = 0, clickTo_ = 0;
    bool selecting_ = false;
    QBasicTimer autoScroll_;
    QPointF dragAt_;
    bool dragPending_ = false;
    std::int32_t dropMark_ = -1;
    void SetDropMark(std::int32_t pos);
    // A drag over the text: where it is held, and whether it is this view's own (text dropped into its own
    // selection stays where it is).
    bool dragOver_ = false;
    bool dragFromHere_ = false;
    void MarkDrop();
    QPoint pressAt_;
    KeyPlatform keyPlatform_ = KeyPlatform::Other;
    const TextMarks* marks_ = nullptr;
    Connection marksChanged_;
    QtClipboard systemSelection_{QClipboard::Selection};
    Clipboard* selectionClipboard_ = nullptr;
};

} // namespace qm
