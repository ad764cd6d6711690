// The line-number gutter: a rich text box that only shows its text, level with the script's lines.
#pragma once

#include "editor/HeadlessTextBox.h"
#include "editor/TextMarks.h"
#include "editor/qt/WidgetBox.h"

#include <QPointer>
#include <QWidget>

class QPainter;

#include <vector>

namespace qm {

class QtScriptView;

// Numbers for a long script are hundreds of thousands of lines that are only
// ever looked at a screenful at a time: a text document with a block for each
// would cost more memory and time than the script itself. This box keeps the
// text as bytes (the headless box does the text work), paints just the lines
// in view, and lays them out exactly as the script box lays out its own, so
// that at the same scroll position each number stands level with its line.
//
// Scroll positions are pixels, as in the script box. It has no scroll bar of
// its own, takes no focus and no input.
//
// Its height leaves room below it for a horizontal bar of the script box;
// where none stands there, the text area reaches lower, and a foot of the
// gutter's (a widget beside it in its parent) shows the numbers from its
// bottom down to the text area's. Every number is cut where its line's text is.
class QtGutterBox : public WidgetBox<QWidget> {
    Q_OBJECT
public:
    // `lines` is the script box whose line layout the gutter follows.
    QtGutterBox(const QtScriptView& lines, QWidget* parent = nullptr);
    ~QtGutterBox() override;

    std::string Text() const override { return model_.Text(); }
    void SetText(std::string_view text) override;
    std::string TextRTF() const override { return model_.TextRTF(); }
    void SetTextRTF(std::string_view rtf) override;
    std::int32_t SelStart() const override { return model_.SelStart(); }
    void SetSelStart(std::int32_t pos) override { model_.SetSelStart(pos); }
    std::int32_t SelLength() const override { return model_.SelLength(); }
    void SetSelLength(std::int32_t len) override { model_.SetSelLength(len); }
    std::string SelText() const override { return model_.SelText(); }
    void SetSelText(std::string_view text) override;
    void SetSelColor(Colour colour) override;

    // The gutter never takes the focus.
    void SetFocus() override {}
    void Refresh() override;
    // The numbers have no documents to switch; these keep the contract all the same.
    std::shared_ptr<LiveDocument> DetachDocument() override;
    void AttachDocument(const std::shared_ptr<LiveDocument>& document) override;

    void SetRedraw(bool on) override;
    void PostVScroll(std::int32_t pos) override;
    ScrollInfo GetVScrollInfo() const override { return scroll_; }
    void SetVScrollInfo(const ScrollInfo& info) override;
    // There is no bar to hide.
    void HideVScrollBar() override {}
    // In the script box's lines, which the gutter scrolls with.
    std::int32_t FirstVisibleLine() const override;
    void SetFirstVisibleLine(std::int32_t line) override;
    std::int32_t VisibleLines() const override;
    void SetSavePoint() override { model_.SetSavePoint(); }
    void DropSavePoint() override { model_.DropSavePoint(); }
    bool AtSavePoint() const override { return model_.AtSavePoint(); }

    std::int32_t TextLength() const override { return model_.TextLength(); }
    std::string TextRange(std::int32_t start, std::int32_t length) const override {
        return model_.TextRange(start, length);
    }
    std::int32_t LineCount() const override { return model_.LineCount(); }
    std::int32_t LineStartOf(std::int32_t pos) const override { return model_.LineStartOf(pos); }
    std::int32_t LineEndOf(std::int32_t pos) const override { return model_.LineEndOf(pos); }
    std::int32_t LineIndexOf(std::int32_t pos) const override { return model_.LineIndexOf(pos); }
    std::int32_t PositionOfLine(std::int32_t line) const override { return model_.PositionOfLine(line); }
    std::vector<Colour> ColorRange(std::int32_t start, std::int32_t length) const override {
        return model_.ColorRange(start, length);
    }
    // In the gutter's font, with the script box's margin on either side.
    std::int32_t TextWidth(std::string_view text) const override;
    // The gutter shows no caret.
    PixelPoint CaretPos() const override { return {}; }

    // Where line k (0-based) stands in the widget at the current scroll position.
    int LineTop(std::int32_t k) const;
    // Scrolls at once to a position the script box stands at.
    void ScrollTo(std::int32_t pos);
    int Paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A line's marks (those of the script box, TextMarks) as its tool tip.
    bool event(QEvent* e) override;
    // The script box's text area moved or changed its size: the foot follows it.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class Detached;
    class Foot;
    // Paints the numbers of the lines in area (in the gutter's pixels, below its bottom for the foot).
    void PaintNumbers(QPainter& p, const QRect& area);
    // Where the script's text area ends, in the gutter's pixels.
    int TextBottom() const;
    // Puts the foot below the gutter, down to the text area's end, or hides it.
    void PlaceFoot();
    // Paints the gutter and its foot again.
    void Repaint();
    // The change shown and raised.
    void TextEdited();
    // What the gutter shows changed: painted now, or when painting comes on.
    void Changed();
    std::vector<TextMarks::Mark> MarksOfLine(std::int32_t k) const;
    void PaintMark(QPainter& p, std::int32_t k, int y);

    const QtScriptView& lines_;
    QPointer<Foot> foot_;
    QPointer<QWidget> linesViewport_; // the view's text area, whose size the foot follows
    HeadlessTextBox model_;
    ScrollInfo scroll_;
    bool redraw_ = true;
    // Something changed since the last paint.
    bool stale_ = true;
    int paints_ = 0;
};

} // namespace qm
