// The rich text box the editor keeps its script in: what the rest of the program relies on.
#pragma once

#include "base/Colour.h"
#include "base/Event.h"
#include "base/LiveDocument.h"
#include "editor/SharedText.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Vertical scroll state of a box, in the box's own units.
struct ScrollInfo {
    std::int32_t nMin = 0;
    std::int32_t nMax = 0;
    std::uint32_t nPage = 0;
    std::int32_t nPos = 0;
    bool operator==(const ScrollInfo&) const = default;
};

// A point on screen in pixels.
struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Where the last change of a box's text happened, in positions of the text as
// it is now: `removed` characters from `start` were replaced by the `added`
// ones there now. Not `known` when the box cannot tell.
struct TextEdit {
    std::int32_t start = 0;
    std::int32_t removed = 0;
    std::int32_t added = 0;
    bool known = false;
};

// Virtual-key codes carried by KeyDown and KeyUp (the Windows codes on every system).
enum VirtualKey : std::int16_t {
    VkTab = 9,
    VkEnter = 13,
    VkEscape = 27,
    VkSpace = 32,
    VkPageUp = 33,
    VkPageDown = 34,
    VkLeft = 37,
    VkUp = 38,
    VkDown = 40,
    VkF2 = 113,
};
// Shift mask carried by key and mouse events.
enum ShiftMask : std::int16_t { ShiftMaskShift = 1, ShiftMaskCtrl = 2, ShiftMaskAlt = 4 };
// Button mask carried by mouse events.
enum ButtonMask : std::int16_t { ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4 };

// Text is bytes: every byte is one character. A line break is the pair CR LF and
// counts as two characters in every position; a lone CR or LF is an ordinary
// character. Positions are 0-based. Places and sizes are in twips.
class RichTextBox {
public:
    virtual ~RichTextBox() = default;

    virtual std::string Text() const = 0;
    // The text as it is now, for a reader on another thread; by default a copy
    // of Text(), while a box that can share its bytes does.
    virtual SharedText ShareText();
    virtual void SetText(std::string_view text) = 0;
    virtual std::string TextRTF() const = 0;
    // Not starting with "{\rtf": loads as plain text in the default colour.
    virtual void SetTextRTF(std::string_view rtf) = 0;

    virtual std::int32_t SelStart() const = 0;
    // Empties the selection; past the end puts the caret at the end; below 0 at 0.
    virtual void SetSelStart(std::int32_t pos) = 0;
    virtual std::int32_t SelLength() const = 0;
    // Clamped to the text after the caret.
    virtual void SetSelLength(std::int32_t len) = 0;
    virtual std::string SelText() const = 0;
    // Where the caret stands: the end of the selection that the user's keys and
    // mouse move, its start or its end. By default the start, for a box that
    // keeps no side.
    virtual std::int32_t CaretPosition() const { return SelStart(); }
    // Selects from anchor to caret, the caret at either end; by default the
    // selection from the nearer end, the caret at its end.
    virtual void SetSelection(std::int32_t anchor, std::int32_t caret) {
        SetSelStart(std::min(anchor, caret));
        SetSelLength(std::max(anchor, caret) - std::min(anchor, caret));
    }
    // Replaces the selection; the caret stands after the insert with nothing selected.
    virtual void SetSelText(std::string_view text) = 0;
    // Replaces `length` characters at each of `starts` (ascending, none
    // overlapping) with `text` as one edit: one Change, one undo step. The caret
    // then stands after the last replacement with nothing selected. By default
    // the span from the first to the end of the last is set anew in one
    // SetSelText; a box that can edit in place may do so.
    virtual void ReplaceRanges(const std::vector<std::int32_t>& starts, std::int32_t length,
                               std::string_view text);
    // Colours the selected characters; the text is untouched and no Change is raised.
    virtual void SetSelColor(Colour colour) = 0;
    // Colours length characters from start, as the colouring engine paints a
    // run. By default the three selection calls, which leave the run selected;
    // a box that can colour a range directly may do so and leave the selection
    // alone (the engine's caller puts the selection back in either case).
    virtual void PaintRange(std::int32_t start, std::int32_t length, Colour colour) {
        SetSelStart(start);
        SetSelLength(length);
        SetSelColor(colour);
    }

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool on) = 0;
    virtual std::string Tag() const = 0;
    virtual void SetTag(std::string tag) = 0;
    virtual std::int32_t Top() const = 0;
    virtual void SetTop(std::int32_t twips) = 0;
    virtual std::int32_t Left() const = 0;
    virtual void SetLeft(std::int32_t twips) = 0;
    virtual std::int32_t Width() const = 0;
    virtual void SetWidth(std::int32_t twips) = 0;
    virtual std::int32_t Height() const = 0;
    virtual void SetHeight(std::int32_t twips) = 0;
    virtual void SetFocus() = 0;
    // Repaint now.
    virtual void Refresh() = 0;

    // Switching documents without rebuilding them. DetachDocument hands out the
    // shown document (text, colours, undo history) and leaves the box holding
    // an empty text; no Change is raised, since a load or an attach follows.
    // AttachDocument shows a document this box detached, in place of whatever
    // it holds, exactly as SetTextRTF of its rich text would show it: caret at
    // 0, nothing selected, Change raised. The handle is spent then (reading it
    // throws std::logic_error). A handle from another box, or a spent one,
    // throws std::invalid_argument and changes nothing.
    virtual std::shared_ptr<LiveDocument> DetachDocument() = 0;
    virtual void AttachDocument(const std::shared_ptr<LiveDocument>& document) = 0;

    // Window-level effects.
    virtual void SetRedraw(bool on) = 0;
    // Queued: the box scrolls after the current handler has returned.
    virtual void PostVScroll(std::int32_t pos) = 0;
    virtual ScrollInfo GetVScrollInfo() const = 0;
    // Sets the state without repainting.
    virtual void SetVScrollInfo(const ScrollInfo& info) = 0;
    virtual void HideVScrollBar() = 0;
    // The lines in view: the 0-based number of the line at the top and how
    // many whole lines the box shows. SetFirstVisibleLine scrolls at once so
    // that `line` stands at the top, as far as the box can scroll.
    virtual std::int32_t FirstVisibleLine() const = 0;
    virtual void SetFirstVisibleLine(std::int32_t line) = 0;
    virtual std::int32_t VisibleLines() const = 0;

    // The save point: the text as it is on disk. SetSavePoint marks the text
    // as it is now; AtSavePoint holds while the text is that one, also when
    // undo or redo lead back to it; DropSavePoint: no text the undo history
    // reaches is on disk any more. Replacing the whole text sets it; a
    // detached document keeps its own.
    virtual void SetSavePoint() = 0;
    virtual void DropSavePoint() = 0;
    virtual bool AtSavePoint() const = 0;

    // Queries that a native rich edit answers without copying the text.
    virtual std::int32_t TextLength() const = 0;
    virtual std::string TextRange(std::int32_t start, std::int32_t length) const = 0;
    // Number of lines: CR LF pairs plus one (1 for an empty text).
    virtual std::int32_t LineCount() const = 0;
    // Start of the line holding pos (pos clamped to 0..TextLength()).
    virtual std::int32_t LineStartOf(std::int32_t pos) const = 0;
    // Position of the CR that ends the line holding pos, or TextLength() on the last line.
    virtual std::int32_t LineEndOf(std::int32_t pos) const = 0;
    // 0-based number of the line holding pos (pos clamped to 0..TextLength()).
    virtual std::int32_t LineIndexOf(std::int32_t pos) const = 0;
    // Start of 0-based line `line` (clamped to the lines there are).
    virtual std::int32_t PositionOfLine(std::int32_t line) const = 0;
    // The extent of the change that raised the last Change.
    virtual TextEdit LastEdit() const { return {}; }
    // A number that changes whenever colours change other than with the
    // characters an edit puts in (painted, loaded, undone, another document
    // shown); never the same in two boxes. None from a box that does not keep
    // one: a colouring that remembers what it painted then never trusts it.
    virtual std::optional<std::uint64_t> ColourRevision() const { return std::nullopt; }
    // Colours of the characters start..start+length-1 (clamped to the text).
    virtual std::vector<Colour> ColorRange(std::int32_t start, std::int32_t length) const = 0;
    // Width in twips that text needs to show on one line of the box, its margins included.
    virtual std::int32_t TextWidth(std::string_view text) const = 0;
    // The caret's top-left point in pixels, in the box's client coordinates,
    // as the system reports a window's caret; the box need not have the focus.
    virtual PixelPoint CaretPos() const = 0;
    // The position of the character under a point in pixels of the box's client
    // coordinates (as CaretPos gives them); -1 where the box cannot tell.
    virtual std::int32_t PositionAt(PixelPoint point) const {
        (void)point;
        return -1;
    }

    // Events. Arguments are references: a handler works on the sender's values.
    Event<> Change;
    // keyCode, shift: a listener that sets keyCode to 0 takes the key.
    Event<std::int16_t, std::int16_t> KeyDown;
    Event<std::int16_t, std::int16_t> KeyUp;
    // keyAscii: 0 swallows the character, another value types that byte instead.
    Event<std::int16_t> KeyPress;
    // button, shift, x, y (twips, in the box's client area).
    Event<std::int16_t, std::int16_t, float, float> MouseMove;
    // The caret or the selection moved: by the user's keys or mouse, by an
    // edit, and (a box may) by code setting them.
    Event<> SelChange;

protected:
    // A revision number no box has had yet.
    static std::uint64_t NewColourRevision();
    void RaiseChange() {
        Change.Raise();
        ChangeRaised();
    }
    // After every Change: a box that gathers its edits for LastEdit starts afresh.
    virtual void ChangeRaised() {}
};

} // namespace qm
