// The editor control's surface: layout, the line-number gutter and the scroll bar kept in step with the box.
#include "editor/POLSyntax.h"

#include "base/GuardedSteps.h"
#include "base/Int16.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace qm {

namespace {

// The count the gutter was built for, or nothing when its tag holds no number.
bool TagCount(const std::string& tag, std::int32_t& count) {
    const char* end = tag.data() + tag.size();
    const auto [at, ec] = std::from_chars(tag.data(), end, count);
    return ec == std::errc() && at == end && !tag.empty();
}

// "1\r\n2\r\n...(n+1)\r\n"; empty for n = -1.
std::string Numbers(std::int32_t n) {
    std::string out;
    if (n < 0) return out;
    // Each number has at most as many digits as the last one.
    const std::int64_t last = std::int64_t(n) + 1;
    const std::size_t digits = std::to_string(last).size();
    out.reserve(std::size_t(last) * (digits + 2));
    char buf[16];
    for (std::int64_t i = 1; i <= last; ++i) {
        const auto res = std::to_chars(buf, buf + sizeof buf, i);
        out.append(buf, res.ptr);
        out += "\r\n";
    }
    return out;
}

} // namespace

std::int32_t POLSyntax::UpdateLineNumbers(RichTextBox& source, RichTextBox& gutter) {
    // The box counts its lines without handing the text out.
    const std::int32_t n = source.TextLength() == 0 ? -1 : source.LineCount() - 1;
    std::int32_t built = 0;
    if (TagCount(gutter.Tag(), built) && built == n) return n;
    gutter.SetVisible(false);
    gutter.SetRedraw(false);
    gutter.SetText("");
    gutter.SetText(Numbers(n));
    gutter.SetTag(std::to_string(n));
    FitGutter(n);
    gutter.SetRedraw(true);
    gutter.Refresh();
    gutter.SetVisible(true);
    return n;
}

void POLSyntax::RestoreGutter(const std::shared_ptr<LiveDocument>& gutter, const std::string& tag) {
    textLines_.AttachDocument(gutter);
    textLines_.SetTag(tag);
    std::int32_t count = 0;
    if (TagCount(tag, count)) FitGutter(count);
}

void POLSyntax::FitGutter(std::int32_t n) {
    // Digits are alike in width in the fonts a gutter uses: as many zeros as the
    // last number has digits stand for the widest number.
    const std::string widest(std::to_string(std::max(n + 1, 1)).size(), '0');
    const std::int32_t width = std::max(GutterWidth, textLines_.TextWidth(widest));
    if (width == gutterWidth_) return;
    gutterWidth_ = width;
    PlaceBoxes();
}

void POLSyntax::PlaceBoxes() {
    // The script box stands 15 twips right of the gutter and keeps its right edge.
    const std::int32_t extra = gutterWidth_ - GutterWidth;
    textLines_.SetWidth(gutterWidth_);
    rtb_.SetLeft(630 + extra);
    if (scaleWidth_ >= 0) rtb_.SetWidth(std::max(0, scaleWidth_ - 650 - extra));
}

void POLSyntax::OnTimer() {
    // A long recolouring goes on a slice a tick, so the window never stalls on it.
    if (compiler_.Pending()) RunGuarded([&] { compiler_.Continue(rtb_, vocab_, TimerSliceLines); });
    const std::int32_t n = UpdateLineNumbers(rtb_, textLines_);
    ScrollInfo info = rtb_.GetVScrollInfo();
    textLines_.SetRedraw(false);
    textLines_.SetVScrollInfo(info);
    // From here on the gutter's own view of the state counts: it may have
    // clamped what it was given.
    info = textLines_.GetVScrollInfo();
    textLines_.PostVScroll(info.nPos);
    textLines_.HideVScrollBar();
    textLines_.SetRedraw(true);
    textLines_.Refresh();

    // While the user holds the thumb the bar is where the user has it; the
    // box follows it, not the other way round.
    if (!vScroll_.Held()) ShowOnBar(n, info);
}

void POLSyntax::ShowOnBar(std::int32_t n, const ScrollInfo& info) {
    // The bar holds 16-bit values and must never be handed an impossible set.
    // A state that does not fit (a long script scrolled in pixels) is divided
    // by the smallest whole factor that brings it into -32768..32767, and a drag
    // posts the bar's value times that factor, so the thumb still reaches every
    // part of the text. The maximum never lies below the minimum (nMax - 564
    // can, when the page is short), and a maximum below the position is raised
    // to it so that the thumb shows the real position at the bottom.
    const std::int64_t largest =
        std::max({std::abs(std::int64_t(info.nMin)), std::abs(std::int64_t(info.nMax)),
                  std::abs(std::int64_t(info.nPos))});
    barScale_ = std::int32_t((largest + 32766) / 32767);
    if (barScale_ < 1) barScale_ = 1;
    const auto scaled = [&](std::int64_t v) { return ClampToInt16(v / barScale_); };
    const std::int16_t min = scaled(info.nMin);
    vScroll_.SetMin(min);
    if (n > 32 || info.nPos > 12) {
        const std::int64_t wanted = info.nPos < 12 ? std::int64_t(info.nMax) : std::int64_t(info.nMax) - 564;
        const std::int16_t value = std::max(min, scaled(info.nPos));
        const std::int16_t max = std::max({min, value, scaled(wanted)});
        vScroll_.SetMax(max);
        vScroll_.SetValue(value);
    } else {
        vScroll_.SetMax(std::max<std::int16_t>(min, 1));
        vScroll_.SetValue(std::max<std::int16_t>(min, 0));
    }
    // An arrow moves the thumb by a line, the track by the page in view.
    const std::int32_t page = std::int32_t(std::min<std::uint32_t>(info.nPage, 0x7FFFFFFF));
    const std::int32_t line = page / std::max(1, rtb_.VisibleLines());
    vScroll_.SetSmallChange(std::max<std::int16_t>(1, scaled(line)));
    vScroll_.SetLargeChange(std::max<std::int16_t>(1, scaled(page)));
}

void POLSyntax::StepBar(ScrollStep step) {
    const std::int32_t page = std::max(1, rtb_.VisibleLines());
    std::int32_t by = 0;
    switch (step) {
    case ScrollStep::LineUp:
        by = -1;
        break;
    case ScrollStep::LineDown:
        by = 1;
        break;
    case ScrollStep::PageUp:
        by = -page;
        break;
    case ScrollStep::PageDown:
        by = page;
        break;
    }
    // From the line at the top, so that steps add up to whole lines whatever the
    // bar's scale; the box stops at its ends.
    const std::int64_t top = std::int64_t(rtb_.FirstVisibleLine()) + by;
    rtb_.SetFirstVisibleLine(
        std::int32_t(std::clamp<std::int64_t>(top, 0, std::max(0, rtb_.LineCount() - 1))));
    textLines_.SetFirstVisibleLine(rtb_.FirstVisibleLine());
    // The thumb shows where the text now stands, not a step of its own.
    ShowOnBar(rtb_.TextLength() == 0 ? -1 : rtb_.LineCount() - 1, rtb_.GetVScrollInfo());
}

void POLSyntax::ScrollToBar() {
    std::int32_t pos = vScroll_.Value() * barScale_;
    // A scaled bar stands for a whole step of the box's positions (on a long
    // script, many lines). When it stands for the step the box is in, the box
    // already is where the bar says: going to the step's first position would
    // move the view for nothing, as on every Backspace.
    const std::int32_t boxPos = rtb_.GetVScrollInfo().nPos;
    if (std::int64_t(boxPos) - pos >= 0 && std::int64_t(boxPos) - pos < barScale_) pos = boxPos;
    textLines_.PostVScroll(pos);
    rtb_.PostVScroll(pos);
    textLines_.HideVScrollBar();
    rtb_.HideVScrollBar();
}

void POLSyntax::Resize(std::int32_t scaleWidth, std::int32_t scaleHeight) {
    // A control squeezed below its margins gives its children no room rather
    // than a negative size.
    const auto room = [](std::int32_t v) { return std::max(0, v); };
    scaleWidth_ = scaleWidth;
    PlaceBoxes();
    rtb_.SetHeight(room(scaleHeight));
    vScroll_.SetLeft(scaleWidth - 310);
    vScroll_.SetHeight(room(scaleHeight - 280));
    vScroll_.SetWidth(ScrollBarWidth);
    textLines_.SetTop(0);
    textLines_.SetLeft(0);
    textLines_.SetHeight(room(scaleHeight - 255));
}

} // namespace qm
