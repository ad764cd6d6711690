// A rich text box without a window: bytes, a colour per byte, the selection, events.
#pragma once

#include "editor/LineIndex.h"
#include "editor/RichTextBox.h"
#include "editor/UndoHistory.h"

#include <deque>

namespace qm {

// Used where no window exists (export, benchmarks) and by the tests of everything
// that paints through a box. PostVScroll is queued until ProcessPosted() runs,
// as a posted message waits for the event loop.
class HeadlessTextBox : public RichTextBox {
public:
    std::string Text() const override { return text_; }
    void SetText(std::string_view text) override;
    std::string TextRTF() const override;
    void SetTextRTF(std::string_view rtf) override;

    std::int32_t SelStart() const override { return selStart_; }
    void SetSelStart(std::int32_t pos) override;
    std::int32_t SelLength() const override { return selLength_; }
    void SetSelLength(std::int32_t len) override;
    std::string SelText() const override;
    void SetSelText(std::string_view text) override { EditSelection(text, EditKind::Command); }
    // Replaces the selection as SetSelText does, joining the undo step before as `kind` says.
    void EditSelection(std::string_view text, EditKind kind);
    void SetSelColor(Colour colour) override;

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override { enabled_ = on; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool on) override { visible_ = on; }
    std::string Tag() const override { return tag_; }
    void SetTag(std::string tag) override { tag_ = std::move(tag); }
    std::int32_t Top() const override { return top_; }
    void SetTop(std::int32_t twips) override { top_ = twips; }
    std::int32_t Left() const override { return left_; }
    void SetLeft(std::int32_t twips) override { left_ = twips; }
    std::int32_t Width() const override { return width_; }
    void SetWidth(std::int32_t twips) override { width_ = twips; }
    std::int32_t Height() const override { return height_; }
    void SetHeight(std::int32_t twips) override { height_ = twips; }
    void SetFocus() override;
    void Refresh() override { ++paints_; }
    std::shared_ptr<LiveDocument> DetachDocument() override;
    void AttachDocument(const std::shared_ptr<LiveDocument>& document) override;

    void SetRedraw(bool on) override;
    void PostVScroll(std::int32_t pos) override { posted_.push_back(pos); }
    ScrollInfo GetVScrollInfo() const override { return scroll_; }
    void SetVScrollInfo(const ScrollInfo& info) override { scroll_ = info; }
    void HideVScrollBar() override { scrollBarShown_ = false; }
    // Lines in view as a test sets them (SetVisibleLines); the top line stays
    // within the lines there are.
    std::int32_t FirstVisibleLine() const override { return firstLine_; }
    void SetFirstVisibleLine(std::int32_t line) override;
    std::int32_t VisibleLines() const override { return visibleLines_; }
    void SetVisibleLines(std::int32_t n) { visibleLines_ = n; }
    void SetSavePoint() override { history_.MarkSaved(); }
    void DropSavePoint() override { history_.DropSaved(); }
    bool AtSavePoint() const override { return history_.AtSaved(); }

    std::int32_t TextLength() const override { return std::int32_t(text_.size()); }
    std::string TextRange(std::int32_t start, std::int32_t length) const override;
    std::int32_t LineCount() const override;
    std::int32_t LineStartOf(std::int32_t pos) const override;
    std::int32_t LineEndOf(std::int32_t pos) const override;
    std::int32_t LineIndexOf(std::int32_t pos) const override;
    TextEdit LastEdit() const override { return lastEdit_; }
    std::optional<std::uint64_t> ColourRevision() const override { return colourRevision_; }
    std::int32_t PositionOfLine(std::int32_t line) const override;
    std::vector<Colour> ColorRange(std::int32_t start, std::int32_t length) const override;
    // Every character is CharWidth wide: 105 twips, 7 pixels at 96 dots per inch.
    static constexpr std::int32_t CharWidth = 105;
    std::int32_t TextWidth(std::string_view text) const override {
        return std::int32_t(text.size()) * CharWidth;
    }
    // Nothing is drawn without a window: the caret stands where a test puts it.
    PixelPoint CaretPos() const override { return caretPos_; }
    void SetCaretPos(PixelPoint at) { caretPos_ = at; }

    // Takes back the last step of edits, or does again the last one taken
    // back, and raises Change; the caret stands after the text put back or
    // written, nothing selected.
    void Undo();
    void Redo();
    UndoHistory& History() { return history_; }

    // What a test looks at.
    Colour ColorAt(std::int32_t pos) const {
        if (colours_.empty()) return std::size_t(pos) < text_.size() ? 0 : colours_.at(std::size_t(pos));
        return colours_.at(std::size_t(pos));
    }
    std::vector<Colour> Colours() const {
        return colours_.empty() ? std::vector<Colour>(text_.size(), 0) : colours_;
    }
    bool RedrawOn() const { return redraw_; }
    int Paints() const { return paints_; }
    bool HasFocus() const { return focused_; }
    bool ScrollBarShown() const { return scrollBarShown_; }
    // The caret put at pos as a click or an arrow key puts it: SelChange raised.
    void MoveCaret(std::int32_t pos) {
        SetSelStart(pos);
        SelChange.Raise();
    }
    // Runs the queued scrolls: each sets nPos, clamped to nMin..nMax.
    void ProcessPosted();

private:
    // The line starts of a document coming back, when given, are taken over.
    void ReplaceAll(std::string text, std::vector<Colour> colours, LineIndex* lines = nullptr);
    // Puts bytes in these colours in place of length characters from start; returns the colours replaced.
    std::vector<Colour> Replace(std::int32_t start, std::int32_t length, std::string_view bytes,
                                const std::vector<Colour>& colours);
    void UndoRedo(bool redo);

    // The colour of each byte of text_, or none while every byte has colour 0 (a text set
    // and never coloured, as the line numbers are): megabytes that are not needed.
    void Paint();

    std::string text_;
    std::vector<Colour> colours_;
    std::int32_t selStart_ = 0;
    std::int32_t selLength_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    std::string tag_;
    std::int32_t top_ = 0, left_ = 0, width_ = 0, height_ = 0;
    bool redraw_ = true;
    int paints_ = 0;
    bool focused_ = false;
    bool scrollBarShown_ = true;
    ScrollInfo scroll_;
    std::int32_t firstLine_ = 0;
    std::int32_t visibleLines_ = 20;
    PixelPoint caretPos_;
    std::deque<std::int32_t> posted_;
    LineIndex lines_;
    UndoHistory history_;
    TextEdit lastEdit_;
    std::uint64_t colourRevision_ = NewColourRevision();
};

// Colour given to characters that replace a selection or are typed at the caret:
// that of the first replaced character, else of the character before, else 0.
Colour InsertColour(const std::vector<Colour>& colours, std::int32_t start, std::int32_t length);

} // namespace qm
