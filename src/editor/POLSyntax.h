// The script editor control: colours changed lines, numbers them and keeps the gutter and bar in step.
#pragma once

#include "editor/ArgumentTip.h"
#include "editor/Clipboard.h"
#include "editor/ColourEngine.h"
#include "editor/CompilerColouring.h"
#include "editor/RichTextBox.h"
#include "editor/ScriptFont.h"
#include "editor/ScrollBar.h"
#include "editor/TextSearch.h"
#include "editor/Timer.h"
#include "editor/Vocabulary.h"
#include "editor/WordPopup.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// Window-free: it works its children only through their interfaces, so the
// same logic drives the Qt widget and the headless boxes of the tests. The
// children are not owned and must outlive the control; its constructor hooks
// their events and its destructor unhooks them. Its owner listens to the
// control's own events, never to the children's.
class POLSyntax {
public:
    // Design places and settings of the children, in twips.
    static constexpr std::int32_t DesignWidth = 8820;
    static constexpr std::int32_t DesignHeight = 6690;
    // The gutter's design width, its least: it grows to fit the widest number.
    static constexpr std::int32_t GutterWidth = 615;
    // The bar's design width, kept on every resize.
    static constexpr std::int32_t ScrollBarWidth = 255;
    static constexpr std::int32_t ScrollInterval = 60; // ms
    // Lines a tick goes on with a long recolouring in the compiler's reading.
    static constexpr std::int32_t TimerSliceLines = 20000;

    // Runs the control's start-up: defaults, children placed, gutter built and
    // the script box enabled. The clipboard is not touched.
    POLSyntax(RichTextBox& rtb, RichTextBox& textLines, ScrollBar& vScroll, Timer& timerScroll,
              Clipboard& clipboard);
    ~POLSyntax();
    POLSyntax(const POLSyntax&) = delete;
    POLSyntax& operator=(const POLSyntax&) = delete;

    Vocabulary& vocab() { return vocab_; }
    const Vocabulary& vocab() const { return vocab_; }
    RichTextBox& RTB() { return rtb_; }
    RichTextBox& TextLines() { return textLines_; }
    ScrollBar& VScroll() { return vScroll_; }
    Timer& TimerScroll() { return timerScroll_; }

    // False only while a change is being coloured: a change raised meanwhile
    // (by the colouring itself) is left alone.
    bool Ready = true;
    // The caret after the last colouring: one end of the next range to recolour.
    std::int32_t LastCaret = 0;

    // How the script is read for colouring: by the classic rules (the default),
    // or as POL's compiler reads it, recoloured only as far as an edit reaches.
    enum class ColouringMode { Classic, Compiler };
    ColouringMode Colouring() const { return colouringMode_; }
    // A change of mode recolours the whole text in the new mode.
    void SetColouring(ColouringMode mode);
    // True while a long recolouring in the compiler's reading goes on tick by tick.
    bool ColouringPending() const { return compiler_.Pending(); }

    // Colouring.
    void CheckSyntax();
    void Clear(std::int32_t Start, std::int32_t lenght);
    void ClearAll();
    // Recolours now, as if the text had changed.
    void Refresh();

    // Raised after every change of the script's text, once the change is coloured.
    Event<> Edited;
    // The script box's MouseMove, raised again for the control's owner: button,
    // shift, x, y in twips.
    Event<std::int16_t, std::int16_t, float, float> MouseMove;

    // Completion. The two popups are children that the control's owner builds
    // and plugs in (either may be null); they must outlive the control or be
    // unplugged first. Plugging places them at their design places, hidden.
    void SetPopups(WordPopup* autoComplete, ArgumentTip* completeFunction);
    WordPopup* AutoComplete() const { return autoComplete_; }
    ArgumentTip* CompleteFunction() const { return completeFunction_; }
    // The control's own MouseDown: a press on the control, or on the disabled
    // script box, whose presses go to the control. While the word list has the
    // keys it hands them back to the script box.
    void OnMouseDown();

    // Surface.
    bool Enabled() const;
    void SetEnabled(bool on);
    void Resize(std::int32_t scaleWidth, std::int32_t scaleHeight);
    // A tick of TimerScroll.
    void OnTimer();
    // Scrolls box and gutter to the bar's position (the bar's Scroll, and Backspace).
    void ScrollToBar();
    // Scrolls box and gutter by a line or a page (a click on the bar's arrows or track).
    void StepBar(ScrollStep step);

    // Editing commands and text properties.
    void Copy();
    void Cut();
    void Paste();
    void Delete();
    void SelectAll();
    void FindText(std::string_view TextToFind, bool Down, std::string_view TextToReplace);
    // Searching with options (POLSyntaxSearch.cpp). The search text is trimmed as FindText trims it.
    struct FindReport {
        bool found = false;
        // The selection was replaced first.
        bool replaced = false;
        // The search came round the end (down) or the top (up) to what it found,
        // or, for FindText, missed and parked the caret there with a match left on the other side.
        bool wrapped = false;
    };
    // FindText's steps, with the options; a miss with no match anywhere is neither found nor wrapped.
    FindReport FindText(std::string_view TextToFind, bool Down, std::string_view TextToReplace,
                        SearchOptions options);
    // From the caret (after the selection going down, before it going up), on round the end at once.
    FindReport FindNext(std::string_view TextToFind, bool Down, SearchOptions options);
    // Every match from the top, whatever the direction, as one edit and so one
    // undo step; the number replaced.
    std::int32_t ReplaceAll(std::string_view TextToFind, std::string_view TextToReplace,
                            SearchOptions options);
    // The word the caret stands in or just after (letters, digits, '_'), or "".
    std::string WordAtCaret() const;
    void SetPosition(std::int32_t cursor);
    std::string Text() const;
    // The text for a reader on another thread, shared where the box can.
    SharedText ShareText() { return rtb_.ShareText(); }
    void SetText(std::string_view text);
    std::string SelText() const;
    void SetSelText(std::string_view text);
    std::string GetRTFtext() const;
    // Switching documents: the shown script leaves the control whole, or comes
    // back as its rich text would load (RTB's DetachDocument and AttachDocument).
    std::shared_ptr<LiveDocument> DetachDocument();
    void AttachDocument(const std::shared_ptr<LiveDocument>& document);
    void SetRTFtext(std::string_view rtf);
    static bool IsLetter(std::string_view c);
    // Where the user is in the shown script, and back there: the selection,
    // the caret's colouring mark (LastCaret) and the line at the top.
    DocumentPlace Place() const;
    void SetPlace(const DocumentPlace& place);

    // Conventions of code editors, beyond the designed control.
    // Columns from one tab stop to the next, in the box and in the exports.
    static constexpr std::int32_t TabColumns = ScriptTabColumns;
    // Tab on a selection of several lines puts a tab before each (an empty
    // line stays empty); Shift+Tab takes one tab, or up to TabColumns spaces,
    // off the start of each line of the selection, or of the caret's line.
    // Each is one edit, so one undo step, coloured as typed lines are. Several
    // lines stay selected; on one line the caret (or the selection) keeps its
    // place in the text, moved by the indent change, as in Kate and VS Code.
    void IndentLines();
    void UnindentLines();
    // Enter on a line that begins with blanks or tabs: the break and the
    // blanks before the caret, in one edit. False (nothing done) on a line
    // that begins with neither.
    bool NewLineKeepingIndent();
    // The 1-based line and column of the caret (SelStart), a tab reaching the
    // next tab stop as the box shows it; "Ln 12, Col 5".
    std::int32_t CaretLine() const;
    std::int32_t CaretColumn() const;
    std::string CaretPositionText() const;
    // Lines as the box counts them (CR LF pairs plus one): the one line model
    // of the status bar, Go to Line and the compiler's message links.
    std::int32_t LineCount() const { return rtb_.LineCount(); }
    // The caret to 1-based `line` (0 and below the first, past the end the
    // last) at 1-based `column` (past the line's end its end); a line off the
    // screen is then shown in the middle of the view.
    void GoToLine(std::int32_t line, std::int32_t column = 1);

private:
    void OnChange();
    // The whole text coloured in the chosen mode, the caret left where it is.
    void RecolourWhole();
    // The script box's and the word list's key events.
    void KeyPress(std::int16_t& KeyAscii);
    void KeyDown(std::int16_t& KeyCode, std::int16_t& Shift);
    void KeyUp(std::int16_t& KeyCode, std::int16_t& Shift);
    void KeyPressInList(std::int16_t& Key);
    // Into the word list: the caret kept for the way back, the box disabled.
    void EnterList();
    // The caret moved: popups shown for a word the caret has left go.
    void CaretMoved();
    void SelectedWord(std::string& Word, std::int32_t& Start, std::int32_t& Length);
    // Back from the word list to the script box: enabled, the popup hidden,
    // the caret where the list keeps it, the focus in the box.
    void LeaveList();
    // Both popups hidden and the word list left without touching the box.
    void HidePopups();
    std::int32_t UpdateLineNumbers(RichTextBox& source, RichTextBox& gutter);
    // Widens (or narrows back) the gutter to show the number of the last of
    // n + 1 lines whole; the script box gives up the room.
    void FitGutter(std::int32_t n);
    // The gutter's numbers of a document coming back, as they were built.
    void RestoreGutter(const std::shared_ptr<LiveDocument>& gutter, const std::string& tag);
    void PlaceBoxes();
    // Sets the bar to the box's scroll state, for a text of n + 1 lines.
    void ShowOnBar(std::int32_t n, const ScrollInfo& info);
    void Signal(const char* name);
    // The whole lines a selection touches: from the first one's start to the
    // last one's end (its CR, or the end of the text).
    struct LineSpan {
        std::int32_t first = 0;
        std::int32_t end = 0;
        bool several = false;
    };
    LineSpan SelectedLines() const;
    // shift: what the change moved a position on a single line by (it never
    // moves one before the line's start).
    void ReplaceLines(const LineSpan& lines, std::string_view text, std::int32_t shift);

    RichTextBox& rtb_;
    RichTextBox& textLines_;
    ScrollBar& vScroll_;
    Timer& timerScroll_;
    Clipboard& clipboard_;
    Vocabulary vocab_;
    ColourEngine engine_;
    CompilerColouring compiler_;
    // The line states of documents switched out while read as the compiler reads them.
    // What a document switched out leaves with the control: its gutter, and its
    // line states while read as the compiler reads it.
    struct Parked {
        std::weak_ptr<LiveDocument> document;
        std::shared_ptr<LiveDocument> gutter;
        std::string gutterTag;
        std::optional<CompilerColouring> compiler;
    };
    std::vector<Parked> parked_;
    // Set while a document read as the compiler reads it comes back with its colours.
    bool attachingColoured_ = false;
    ColouringMode colouringMode_ = ColouringMode::Classic;
    // Set by Refresh: the next colouring takes in the whole text.
    bool colourAll_ = false;
    std::int32_t gutterWidth_ = GutterWidth;
    // The inner width given by the last Resize; none before the first.
    std::int32_t scaleWidth_ = -1;
    // What the box's scroll positions were divided by to fit the bar.
    std::int32_t barScale_ = 1;
    Connection boxChange_;
    Connection boxMouseMove_;
    Connection boxKeyPress_;
    Connection boxKeyDown_;
    Connection boxKeyUp_;
    WordPopup* autoComplete_ = nullptr;
    ArgumentTip* completeFunction_ = nullptr;
    Connection boxSelChange_;
    Connection listEntered_;
    Connection listKeyPress_;
    Connection listSelectedWord_;
    // True from Down into the word list until the script box has the keys again.
    bool inList_ = false;
    // Where the caret stood when the word list was last checked, and when the
    // tip was shown (in front of its bracket): a caret elsewhere has left the
    // word (or the call) they were shown for.
    std::int32_t listCaret_ = -1;
    std::int32_t tipCaret_ = -1;
    std::int32_t tipLine_ = -1;
    // The character of the key last pressed was ")": its release hides the tip.
    bool closingBracketTyped_ = false;
};

} // namespace qm
