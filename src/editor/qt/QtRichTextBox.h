// The rich text box on a QPlainTextEdit: byte positions with CR LF as two, colours from a model of its own.
#pragma once

#include "base/Twips.h"
#include "editor/ColourBuffer.h"
#include "editor/RichTextBox.h"
#include "editor/TextBuffer.h"
#include "editor/qt/ByteCodec.h"
#include "editor/qt/KeyCodes.h"
#include "editor/qt/WidgetBox.h"

#include <QPlainTextEdit>
#include <QRegion>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace qm {

// Each line is one QTextBlock; a box position is the Qt position plus the
// block number, since a block break is one character to Qt and CR LF to the
// box. Positions are converted through the document's block tree, never by
// copying the text.
//
// A Qt caret cannot stand between the CR and the LF of a break. The box still
// takes such a position from code and gives it back, as the contract has it:
// the widget shows the caret at the end of the line, before the CR, and text
// set there with SetSelText splits the break into a lone CR and a lone LF.
// SetSelText also joins a lone CR and a lone LF it brings together into a
// break, and so does an edit typed by the user.
//
// Colours live in a ColourBuffer, one per box character. They reach the
// screen as layout formats, set only on the blocks about to be painted, so
// colouring a whole document costs a fill of the model, not a relayout.
// Colouring never touches the document: no undo step, no Change.
//
// SelStart and SelLength go to the widget's cursor at once (the colouring
// engine paints through PaintRange, not through the selection). An end
// between CR and LF is read back as set until the cursor moves or the text
// changes.
//
// Vertical scroll positions (PostVScroll, the scroll info) are in pixels, as a
// rich edit control counts them; the widget itself scrolls by whole lines, so
// a position is rounded to the nearest line top.
//
// Each document the box holds is a QTextDocument with a colour model of its
// own; DetachDocument and AttachDocument swap them in and out whole, undo
// history included, as QScintilla swaps a document pointer. QPlainTextEdit
// lays out every block of a document it is given (and again whenever it grows
// wider than before), which for a long script costs more than the text itself:
// each document is first registered with a hidden view of its own, wider than
// any screen, so that showing or resizing it lays out only what is painted.
// The documents belong to the box: replacing them with setDocument() or
// setting char formats on them is not supported.
//
// The box is the QPlainTextEdit rather than holding one: it is the widget the
// host lays out, focuses and sends keys to, and what Scintilla's Qt widget
// holds apart from its view is its document and colours, which this box holds
// too. The price is that the contract's members sit beside Qt's own, a few of
// them differing only in letter case (SetFocus and setFocus).
//
// The code is split by concern: QtRichTextBox.cpp (text, selection, window),
// QtRichTextBoxPositions.cpp, QtRichTextBoxColours.cpp, QtRichTextBoxInput.cpp.
class QtRichTextBox : public WidgetBox<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit QtRichTextBox(QWidget* parent = nullptr);
    ~QtRichTextBox() override;

    std::string Text() const override;
    void SetText(std::string_view text) override;
    std::string TextRTF() const override;
    void SetTextRTF(std::string_view rtf) override;

    std::int32_t SelStart() const override;
    void SetSelStart(std::int32_t pos) override;
    std::int32_t SelLength() const override;
    void SetSelLength(std::int32_t len) override;
    std::string SelText() const override;
    void SetSelText(std::string_view text) override;
    // Each range edited in place, all in one of Qt's edit blocks: one undo step
    // that undoes only what changed (QtRichTextBoxReplace.cpp).
    void ReplaceRanges(const std::vector<std::int32_t>& starts, std::int32_t length,
                       std::string_view text) override;
    void SetSelColor(Colour colour) override;
    // Fills the colour model; the selection stays as it is.
    void PaintRange(std::int32_t start, std::int32_t length, Colour colour) override;

    void SetFocus() override;
    void Refresh() override;

    std::shared_ptr<LiveDocument> DetachDocument() override;
    void AttachDocument(const std::shared_ptr<LiveDocument>& document) override;

    void SetRedraw(bool on) override;
    void PostVScroll(std::int32_t pos) override;
    ScrollInfo GetVScrollInfo() const override;
    void SetVScrollInfo(const ScrollInfo& info) override;
    void HideVScrollBar() override;
    // The document's own modified state, which its undo stack brings back.
    void SetSavePoint() override;
    void DropSavePoint() override;
    bool AtSavePoint() const override;
    // Leaves the right `pixels` of the box out of the text area: what stands
    // over them (the editor's own scroll bar) would hide the text and the
    // caret that the box scrolls into view there.
    void SetCoveredRight(int pixels);
    // Height of one line in pixels, the unit of the scroll positions.
    int LinePixels() const;

    std::int32_t TextLength() const override { return colours_.Size(); }
    std::string TextRange(std::int32_t start, std::int32_t length) const override;
    std::int32_t LineCount() const override;
    std::int32_t LineStartOf(std::int32_t pos) const override;
    std::int32_t LineEndOf(std::int32_t pos) const override;
    std::int32_t LineIndexOf(std::int32_t pos) const override;
    std::int32_t PositionOfLine(std::int32_t line) const override;
    TextEdit LastEdit() const override { return edit_; }
    std::vector<Colour> ColorRange(std::int32_t start, std::int32_t length) const override;
    std::int32_t TextWidth(std::string_view text) const override {
        const double pixels = 2 * document()->documentMargin() +
                              fontMetrics().horizontalAdvance(DocumentText(std::string(text)));
        return std::int32_t(std::ceil(PixelsToTwips(pixels, logicalDpiX())));
    }
    PixelPoint CaretPos() const override;
    std::int32_t PositionAt(PixelPoint point) const override;

    // Qt's undo and redo (Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z). Their Change is
    // raised once the caret stands where Qt puts it, so it is coloured from
    // there, and text they put back takes the colours it had when it was taken out.
    void Undo();
    void Redo();

    // The font of the text; a gutter and its box need the same one. Tab stops
    // follow it, in every document the box shows.
    void SetTextFont(const QFont& font);
    bool RedrawOn() const { return redraw_; }
    // Paint events the text area received; for the tests.
    int Paints() const { return paints_; }
    // The area those paints covered, since the last call; for the tests.
    QRegion TakePainted() { return std::exchange(painted_, QRegion()); }

signals:
    // The Insert key switched between inserting and typing over.
    void OverwriteModeChanged(bool overwrite);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    class Detached;
    // What one document is made of. The view only registered the document (it
    // is never shown, and holds the document no longer) and goes before it.
    // Removed text's colours, newest last. Those an ordinary edit or a redo
    // removed serve an undo; those an undo removed serve a redo.
    struct RemovedColours {
        std::int32_t from = 0;
        std::vector<Colour> colours;
        bool byUndo = false;
    };
    struct Parts {
        std::unique_ptr<QTextDocument> document;
        std::unique_ptr<QPlainTextEdit> registrar;
        // The box's own colours_, bytes_ and removed_ while shown: what the
        // document's undo history needs goes with it.
        ColourBuffer colours;
        TextBuffer bytes;
        std::deque<RemovedColours> removed;
        std::size_t removedSize = 0;
    };
    std::unique_ptr<Parts> NewParts() const;
    void ApplyTabStops();
    // Shows parts in place of the document held now, which is returned.
    std::unique_ptr<Parts> Show(std::unique_ptr<Parts> parts);

    struct Line {
        QTextBlock block;
        std::int32_t boxStart = 0;
    };
    struct Selection {
        std::int32_t start = 0;
        std::int32_t length = 0;
    };
    // A selection set from code that the widget's cursor cannot show exactly,
    // and where the cursor was put for it.
    struct HeldSelection {
        Selection sel;
        int anchorQt = 0;
        int positionQt = 0;
    };

    // A block's box length: its characters, then CR LF unless it is the last.
    // QTextBlock::length() counts the break as one.
    static std::int32_t BoxSpan(const QTextBlock& b) { return b.length() + 1; }

    Line LineAt(std::int32_t boxPos) const;
    std::int32_t ToBox(int qtPos) const;
    int ToQt(std::int32_t boxPos) const;
    std::int32_t DocumentLength() const;
    std::int32_t Clamped(std::int32_t pos) const;
    bool InsideBreak(std::int32_t boxPos) const;
    QChar CharAt(std::int32_t boxPos) const;

    void ReplaceAll(std::string_view bytes, const std::vector<Colour>* colours);
    // The bytes of the document's characters from..to-1 (Qt positions).
    std::string BytesOf(int from, int to) const;
    void UndoRedo(bool redo);
    // The colours of text an edit removed, kept for the undo or redo that puts it back.
    void KeepRemoved(std::int32_t from, std::int32_t length);
    void RestoreRemoved(std::int32_t from, std::int32_t length);
    void OnContentsChange(int from, int removed, int added);
    // Takes an edit into the span of all edits since the last Change.
    void GatherEdit(std::int32_t start, std::int32_t removed, std::int32_t added);
    void ChangeRaised() override { edit_ = {}; }
    void OnContentsChanged();
    // Makes a lone CR and a lone LF that the last edit brought together one line break.
    void JoinBrokenBreaks();
    // The selection as the program set it, while the widget's cursor still stands there.
    const Selection* HeldByProgram() const;
    void SetSelection(Selection sel);
    void SetColours(std::int32_t pos, const std::vector<Colour>& colours);

    const QTextCharFormat& FormatOf(Colour colour);
    QList<QTextLayout::FormatRange> RangesOf(const QTextBlock& block, std::int32_t boxStart);
    // The format ranges of offsets lo..hi of a block from the colour model.
    QList<QTextLayout::FormatRange> RangesOf(const QTextBlock& block, std::int32_t boxStart, std::int32_t lo,
                                             std::int32_t hi);
    // An edit within one long block (first == last, the blocks the edit touched):
    // its formats follow the edit before Qt lays it out.
    void CarryLongBlockFormats(const QTextBlock& first, const QTextBlock& last);
    // The part of a block, as offsets from..to within it, that carries formats.
    std::pair<std::int32_t, std::int32_t> FormattedSpan(const QTextBlock& block) const;
    void ApplyVisibleFormats();
    // Box positions from..to-1 changed colour: repainted now or when painting comes on.
    void MarkColoured(std::int32_t from, std::int32_t to);
    // The part of the viewport that shows box positions from..to-1.
    QRegion VisibleRegionOf(std::int32_t from, std::int32_t to) const;

    std::unique_ptr<Parts> parts_;
    ColourBuffer colours_;
    // The text's bytes, kept in step with every edit: Text, TextRange and the
    // colouring's chunk are copies of these, never a walk over the blocks.
    TextBuffer bytes_;
    // The span the edits since the last Change cover, in positions of the text now.
    TextEdit edit_;
    std::unordered_map<Colour, QTextCharFormat> formats_;

    std::optional<HeldSelection> held_;
    bool redraw_ = true;
    // While painting is off: the box positions whose colours changed, and the
    // paints that were held back; painting on shows just these.
    std::int32_t dirtyFrom_ = 0;
    std::int32_t dirtyTo_ = 0;
    QRegion heldPaint_;
    int paints_ = 0;
    QRegion painted_;
    // > 0 while SetText/SetTextRTF replace the document: the model is theirs.
    int replacing_ = 0;
    // > 0 while SetSelText edits: it raises Change itself when done.
    int editing_ = 0;
    bool changePending_ = false;
    // Qt positions of the last edit not made by the box itself: where it began and where what it added ends.
    int editFrom_ = 0;
    int editEnd_ = 0;
    enum class Undoing { None, Undo, Redo };
    Undoing undoing_ = Undoing::None;
    std::deque<RemovedColours> removed_;
    std::size_t removedSize_ = 0;
    KeyPlatform keyPlatform_ = KeyPlatform::Other;

    mutable Line cache_;
    mutable bool cacheValid_ = false;
};

} // namespace qm
