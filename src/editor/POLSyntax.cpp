// Start-up of the editor control and the recolouring that follows every change of the script.
#include "editor/POLSyntax.h"

#include "base/GuardedSteps.h"
#include "editor/ColouringScope.h"

#include <algorithm>
#include <utility>

namespace qm {

POLSyntax::POLSyntax(RichTextBox& rtb, RichTextBox& textLines, ScrollBar& vScroll, Timer& timerScroll,
                     Clipboard& clipboard)
    : rtb_(rtb), textLines_(textLines), vScroll_(vScroll), timerScroll_(timerScroll), clipboard_(clipboard) {
    // The children as they stand at design, before start-up moves them.
    rtb_.SetLeft(600);
    rtb_.SetTop(0);
    rtb_.SetWidth(5775);
    rtb_.SetHeight(5175);
    textLines_.SetLeft(0);
    textLines_.SetTop(0);
    textLines_.SetWidth(GutterWidth);
    textLines_.SetHeight(5175);
    vScroll_.SetLeft(6000);
    vScroll_.SetTop(0);
    vScroll_.SetWidth(ScrollBarWidth);
    vScroll_.SetHeight(4935);
    vScroll_.SetMin(0);
    vScroll_.SetMax(1);
    vScroll_.SetValue(0);
    vScroll_.SetLargeChange(500);
    timerScroll_.SetInterval(ScrollInterval);
    timerScroll_.Start();

    boxChange_ = rtb_.Change.Connect([this] {
        OnChange();
        Edited.Raise();
    });
    boxMouseMove_ = rtb_.MouseMove.Connect([this](std::int16_t& button, std::int16_t& shift, float& x,
                                                  float& y) { MouseMove.Raise(button, shift, x, y); });
    boxKeyPress_ = rtb_.KeyPress.Connect([this](std::int16_t& ascii) { KeyPress(ascii); });
    boxKeyDown_ =
        rtb_.KeyDown.Connect([this](std::int16_t& code, std::int16_t& shift) { KeyDown(code, shift); });
    boxKeyUp_ = rtb_.KeyUp.Connect([this](std::int16_t& code, std::int16_t& shift) { KeyUp(code, shift); });
    boxSelChange_ = rtb_.SelChange.Connect([this] { CaretMoved(); });
    vScroll_.Scroll = [this] { ScrollToBar(); };
    vScroll_.Step = [this](ScrollStep step) { StepBar(step); };
    timerScroll_.Tick = [this] { OnTimer(); };

    // Start-up proper. The common controls need no initialising here.
    vocab_.SetDefaults();
    LastCaret = 0;
    Ready = true;
    rtb_.SetTop(0);
    rtb_.SetLeft(630);
    textLines_.SetTop(0);
    textLines_.SetLeft(0);
    textLines_.SetTag("0");
    UpdateLineNumbers(rtb_, textLines_);
    rtb_.SetEnabled(true);
    // The system clipboard is left as it is: emptying it here would destroy
    // what the user copied in another program before starting the editor.
}

POLSyntax::~POLSyntax() {
    vScroll_.Scroll = nullptr;
    vScroll_.Step = nullptr;
    timerScroll_.Tick = nullptr;
}

void POLSyntax::Signal(const char* name) {
    if (vocab_.PropertyChanged) vocab_.PropertyChanged(name);
}

void POLSyntax::OnChange() {
    bool colour = false;
    RunGuarded([&] { colour = rtb_.Enabled() && Ready; });
    if (!colour) {
        // An edit left uncoloured leaves the compiler's line states behind, and
        // what the classic colouring remembers: the next colouring in either
        // mode reads the whole lines again.
        if (Ready) compiler_.Reset();
        engine_.Forget();
        return;
    }
    Ready = false;
    RunGuarded([&] { CheckSyntax(); });
    RunGuarded([&] { rtb_.SetFocus(); });
    RunGuarded([&] { LastCaret = rtb_.SelStart(); });
    Ready = true;
}

void POLSyntax::SetColouring(ColouringMode mode) {
    if (mode == colouringMode_) return;
    colouringMode_ = mode;
    compiler_.Reset();
    RecolourWhole();
}

void POLSyntax::RecolourWhole() {
    const ColouringMode mode = colouringMode_;
    if (!rtb_.Enabled()) return;
    if (mode == ColouringMode::Compiler) {
        // The lines shown, as the scroll state tells them (every line is as
        // high as the next), at once; the rest tick by tick.
        RunGuarded([&] {
            const ScrollInfo info = rtb_.GetVScrollInfo();
            const std::int64_t lines = rtb_.LineCount();
            const std::int64_t range = std::int64_t(info.nMax) - info.nMin + 1;
            std::int64_t first = 0, last = lines - 1;
            if (range > 0 && info.nPage > 0) {
                first = (std::int64_t(info.nPos) - info.nMin) * lines / range;
                last = first + (std::int64_t(info.nPage) * lines + range - 1) / range;
            }
            compiler_.ColourShownFirst(rtb_, vocab_, std::int32_t(std::clamp<std::int64_t>(first, 0, lines)),
                                       std::int32_t(std::clamp<std::int64_t>(last, 0, lines)));
        });
        return;
    }
    // The classic passes over every line, as after opening, with the caret left where it is.
    RunGuarded([&] {
        ColouringScope scope(rtb_);
        const ColourSpan all{0, rtb_.TextLength(), false};
        scope.PausePainting();
        Clear(all.start, all.Length());
        engine_.ColorText(rtb_, all, rtb_.TextRange(all.start, all.Length()), vocab_);
    });
}

void POLSyntax::CheckSyntax() {
    if (colouringMode_ == ColouringMode::Compiler) {
        engine_.Forget();
        if (attachingColoured_) return;
        if (std::exchange(colourAll_, false))
            compiler_.ColourAll(rtb_, vocab_);
        else
            compiler_.OnEdit(rtb_, vocab_);
        return;
    }
    ColouringScope scope(rtb_);
    const ColourSpan span = SpanToRecolour(rtb_, LastCaret);
    scope.PausePainting();
    engine_.ColourLines(rtb_, span, vocab_);
}

void POLSyntax::Clear(std::int32_t Start, std::int32_t lenght) {
    const std::int32_t caret = rtb_.SelStart();
    rtb_.PaintRange(Start, lenght, vocab_.RGB_NORMAL);
    rtb_.SetSelStart(caret);
    rtb_.SetSelLength(0);
}

void POLSyntax::ClearAll() {
    Clear(0, rtb_.TextLength());
}

void POLSyntax::Refresh() {
    timerScroll_.Stop();
    colourAll_ = colouringMode_ == ColouringMode::Compiler;
    OnChange();
    colourAll_ = false;
    if (rtb_.Enabled()) timerScroll_.Start();
}

bool POLSyntax::Enabled() const {
    return rtb_.Enabled();
}

void POLSyntax::SetEnabled(bool on) {
    const bool stillOn = on && rtb_.Enabled() && !inList_;
    // The host switches documents or closes the last one: what the popups
    // showed belongs to the text that goes, and the word list must not hand a
    // box the host has closed back to the user.
    HidePopups();
    rtb_.SetEnabled(on);
    vScroll_.SetEnabled(on);
    timerScroll_.SetEnabled(on);
    // Switching documents enables a control that is on already. The numbers
    // depend on the line count alone, which the next tick compares, so they
    // stay: renumbering a long script from scratch on every tab switch would
    // cost more than the switch itself.
    if (!stillOn) {
        textLines_.SetText("");
        // No count reads back from an empty tag, so the next tick renumbers even
        // when the new text has as many lines as the old.
        textLines_.SetTag("");
    }
    Signal("Enabled");
}

} // namespace qm
