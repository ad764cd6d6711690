// The rich text box on a QPlainTextEdit: byte positions with CR LF as two, colours from a model of its own.
#pragma once

#include "editor/ColourBuffer.h"
#include "editor/RichTextBox.h"
#include "editor/qt/KeyCodes.h"
#include "editor/qt/WidgetTwips.h"

#include <QPlainTextEdit>
#include <QRegion>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>

#include <optional>
#include <unordered_map>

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
// break. An edit typed by the user between such a pair is not joined: until
// the text is set again, its lines count the two as characters while Text()
// reads them as the bytes CR LF.
//
// Colours live in a ColourBuffer, one per box character. They reach the
// screen as layout formats, set only on the blocks about to be painted, so
// colouring a whole document costs a fill of the model, not a relayout.
// Colouring never touches the document: no undo step, no Change.
//
// SelStart and SelLength set from code are kept as box positions and handed to
// the widget's cursor when the event loop next runs, when input arrives, or on
// SyncSelection(): a colouring pass sets them thousands of times, and each
// cursor move would lay out and scroll to its line. They are read back as set
// until the user (or an edit) moves the widget's cursor.
//
// Vertical scroll positions (PostVScroll, the scroll info) are in pixels, as a
// rich edit control counts them; the widget itself scrolls by whole lines, so
// a position is rounded to the nearest line top.
//
// The document belongs to the box: replacing it with setDocument() or
// setting char formats on it is not supported.
class QtRichTextBox : public QPlainTextEdit, public RichTextBox {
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
    void SetSelColor(Colour colour) override;

    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool on) override { setEnabled(on); }
    bool Visible() const override { return !isHidden(); }
    void SetVisible(bool on) override { setVisible(on); }
    std::string Tag() const override { return tag_; }
    void SetTag(std::string tag) override { tag_ = std::move(tag); }
    std::int32_t Top() const override { return TwipsOf(*this, WidgetEdge::Top); }
    void SetTop(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Top, twips); }
    std::int32_t Left() const override { return TwipsOf(*this, WidgetEdge::Left); }
    void SetLeft(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Left, twips); }
    std::int32_t Width() const override { return TwipsOf(*this, WidgetEdge::Width); }
    void SetWidth(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Width, twips); }
    std::int32_t Height() const override { return TwipsOf(*this, WidgetEdge::Height); }
    void SetHeight(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Height, twips); }
    void SetFocus() override;
    void Refresh() override;

    void SetRedraw(bool on) override;
    void PostVScroll(std::int32_t pos) override;
    ScrollInfo GetVScrollInfo() const override;
    void SetVScrollInfo(const ScrollInfo& info) override;
    void HideVScrollBar() override;
    // Height of one line in pixels, the unit of the scroll positions.
    int LinePixels() const;

    std::int32_t TextLength() const override { return colours_.Size(); }
    std::string TextRange(std::int32_t start, std::int32_t length) const override;
    std::int32_t LineCount() const override;
    std::int32_t LineStartOf(std::int32_t pos) const override;
    std::int32_t LineEndOf(std::int32_t pos) const override;
    std::vector<Colour> ColorRange(std::int32_t start, std::int32_t length) const override;

    // The font of the text; a gutter and its box need the same one.
    void SetTextFont(const QFont& font);
    // Hands a selection set through SelStart/SelLength to the widget's cursor
    // now (the caret moves there and is scrolled into view).
    void SyncSelection();
    bool RedrawOn() const { return redraw_; }
    // Paint events the text area received; for the tests.
    int Paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    struct Line {
        QTextBlock block;
        std::int32_t boxStart = 0;
    };
    struct Selection {
        std::int32_t start = 0;
        std::int32_t length = 0;
    };

    Line LineAt(std::int32_t boxPos) const;
    std::int32_t ToBox(int qtPos) const;
    int ToQt(std::int32_t boxPos) const;
    std::int32_t DocumentLength() const;
    std::int32_t Clamped(std::int32_t pos) const;
    bool InsideBreak(std::int32_t boxPos) const;
    QChar CharAt(std::int32_t boxPos) const;

    void ReplaceAll(const QString& documentText, const std::vector<Colour>* colours);
    void OnContentsChange(int from, int removed, int added);
    void OnContentsChanged();
    // The selection as the program set it, while the widget's cursor still stands there.
    std::optional<Selection> ProgramSelection() const;
    void SetSelection(Selection sel);
    void SetColours(std::int32_t pos, const std::vector<Colour>& colours);

    const QTextCharFormat& FormatOf(Colour colour);
    QList<QTextLayout::FormatRange> RangesOf(const QTextBlock& block, std::int32_t boxStart);
    void ApplyVisibleFormats();
    // The part of the viewport that shows box positions from..to-1.
    QRegion VisibleRegionOf(std::int32_t from, std::int32_t to) const;

    ColourBuffer colours_;
    std::unordered_map<Colour, QTextCharFormat> formats_;

    mutable std::optional<Selection> sel_;
    bool selPending_ = false; // not yet handed to the widget
    int selAnchorQt_ = 0;     // where the widget's cursor was put for it
    int selPosQt_ = 0;
    bool syncQueued_ = false;
    bool redraw_ = true;
    // While painting is off: the box positions whose colours changed, and the
    // paints that were held back; painting on shows just these.
    std::int32_t dirtyFrom_ = 0;
    std::int32_t dirtyTo_ = 0;
    QRegion heldPaint_;
    int paints_ = 0;
    // > 0 while SetText/SetTextRTF replace the document: the model is theirs.
    int replacing_ = 0;
    // > 0 while SetSelText edits: it raises Change itself when done.
    int editing_ = 0;
    // > 0 while Change handlers run inside a document edit.
    int inChange_ = 0;
    bool changePending_ = false;
    std::string tag_;
    KeyPlatform keyPlatform_ = KeyPlatform::Other;

    mutable Line cache_;
    mutable bool cacheValid_ = false;
};

} // namespace qm
