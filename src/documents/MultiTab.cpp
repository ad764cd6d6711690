// Page arithmetic, selection and clicks of the six-label tab strip.
#include "documents/MultiTab.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace qm {

namespace {

// from_chars leaves n alone when it finds no number, so an unreadable Tag counts as 0, the same as
// an empty label's "0".
std::int32_t TagNumber(const TabLabel& label) {
    std::int32_t n = 0;
    std::from_chars(label.Tag.data(), label.Tag.data() + label.Tag.size(), n);
    return n;
}

// Index - 1 for the event arguments; the one Long that has no predecessor is a caller error.
std::int32_t Predecessor(std::int32_t n) {
    // Tested before subtracting, because overflow of a signed integer is undefined behaviour.
    if (n == std::numeric_limits<std::int32_t>::min())
        throw std::out_of_range("no number comes before " + std::to_string(n));
    return n - 1;
}

} // namespace

MultiTab::MultiTab() {
    // The order matters: the minimum is checked against the maximum, and the current page against
    // both. The 0 here is a document count, so MaxValue() reads -1 afterwards.
    SetMaxValue(0);
    SetMinValue(0);
    SetCurValue(0);
}

void MultiTab::NotifyChanged() {
    StateChanged.Raise();
}

const TabLabel& MultiTab::Tabs(int i) const {
    CheckLabel(i);
    return tabs_[static_cast<std::size_t>(i)];
}

void MultiTab::CheckLabel(int i) const {
    if (i < 0 || i >= LabelCount) throw std::out_of_range("there is no tab label " + std::to_string(i));
}

void MultiTab::CheckPage(std::int32_t page) const {
    if (page < scrollMin_ || page > scrollMax_)
        throw std::out_of_range("page " + std::to_string(page) + " is outside the tab strip's " +
                                std::to_string(scrollMin_) + ".." + std::to_string(scrollMax_));
}

// Turns a count into the last tab position and that into a page: 13 documents give position 12 and
// page 2, so the bar runs to 2. With no documents the position is -1 and the page stays 0. The
// range test precedes the assignments, so a throw leaves the strip as it was.
void MultiTab::SetMaxValue(std::int32_t documents) {
    std::int32_t last = Predecessor(documents);
    std::int32_t lastPage = last < 0 ? 0 : last / LabelCount;
    if (lastPage > MaxPage)
        throw std::out_of_range(std::to_string(documents) +
                                " documents need more pages than the tab strip has");
    maxValue_ = last;
    scrollMax_ = static_cast<std::int16_t>(lastPage);
    // A bar keeps its value inside its range; the move is a change like any other.
    if (scrollValue_ > scrollMax_) SetScrollValue(scrollMax_);
    NotifyChanged();
}

void MultiTab::SetMinValue(std::int32_t value) {
    // The bounds are tested on the 32-bit value, before the cast to 16 bits could cut it.
    if (value < std::numeric_limits<std::int16_t>::min() || value > scrollMax_)
        throw std::out_of_range("the tab strip's minimum page cannot be " + std::to_string(value));
    minValue_ = value;
    scrollMin_ = static_cast<std::int16_t>(value);
    if (scrollValue_ < scrollMin_) SetScrollValue(scrollMin_);
    NotifyChanged();
}

void MultiTab::SetCurValue(std::int32_t page) {
    CheckPage(page);
    // Only this setter writes curValue_; ScrollTo and SelTab move the page without it, so
    // CurValue() can differ from ScrollValue().
    curValue_ = page;
    SetScrollValue(static_cast<std::int16_t>(page));
    NotifyChanged();
}

void MultiTab::ScrollTo(std::int32_t page) {
    CheckPage(page);
    // Assigned directly, because SetScrollValue returns early on an unchanged page and would skip
    // the redraw.
    scrollValue_ = static_cast<std::int16_t>(page);
    // Dragging redraws on every step even when the page stays, as the bar's scroll event does.
    Refresh();
}

void MultiTab::SetScrollValue(std::int16_t page) {
    if (page == scrollValue_) return;
    scrollValue_ = page;
    Refresh();
}

// A highlighted of -1 matches no label and so clears the highlight. Callers raise StateChanged
// themselves.
void MultiTab::Paint(int highlighted) {
    for (int i = 0; i < LabelCount; ++i)
        tabs_[static_cast<std::size_t>(i)].BackColour = i == highlighted ? Magenta : ButtonFace;
}

void MultiTab::Refresh() {
    for (TabLabel& label : tabs_)
        label = TabLabel{};
    // maxValue_ only decides whether anything is drawn; how many labels fill comes from captions_.
    // With 8 captions on page 1, first is 6, highest 7 and last 1: two labels get Tags "7" and "8"
    // and four stay empty. A page past the captions makes last negative, and the loop does not
    // run.
    if (maxValue_ >= 0) {
        const std::int64_t first = std::int64_t(LabelCount) * scrollValue_;
        const std::int64_t highest = static_cast<std::int64_t>(captions_.size()) - 1;
        const std::int64_t last = std::min<std::int64_t>(LabelCount - 1, highest - first);
        for (std::int64_t i = 0; i <= last; ++i) {
            TabLabel& label = tabs_[static_cast<std::size_t>(i)];
            label.Enabled = true;
            label.Caption = captions_[static_cast<std::size_t>(first + i)];
            // The tool tips are set separately and may be fewer than the captions.
            if (std::size_t(first + i) < toolTips_.size()) label.ToolTip = toolTips_[std::size_t(first + i)];
            label.Tag = std::to_string(first + i + 1);
        }
    }
    Paint(-1);
    NotifyChanged();
}

void MultiTab::SelTab(std::int32_t pos) {
    if (pos < 0) {
        Refresh();
        lastPos_ = 0;
        curPos_ = 0;
        NotifyChanged();
        return;
    }
    // Position 8 is page 1, label 2; with at least 9 captions its Tag is "9", which becomes
    // curPos_.
    const std::int32_t page = pos / LabelCount;
    CheckPage(page);
    SetScrollValue(static_cast<std::int16_t>(page));
    // Needed even after SetScrollValue, which draws nothing when the page stays. It also removes
    // the highlight, so Paint has to follow.
    Refresh();
    const int label = pos % LabelCount;
    Paint(label);
    lastPos_ = curPos_;
    curPos_ = TagNumber(tabs_[static_cast<std::size_t>(label)]);
    NotifyChanged();
}

void MultiTab::EventDblClick(std::int32_t Index) {
    std::int32_t position = Predecessor(Index);
    OnLabelDClick.Raise(position);
}

void MultiTab::ClickLabel(int i) {
    CheckLabel(i);
    const TabLabel& label = tabs_[static_cast<std::size_t>(i)];
    if (!label.Enabled) return;
    // The old selection moves to lastPos_ before curPos_ is overwritten, so clicking the selected
    // label again makes both equal.
    lastPos_ = curPos_;
    curPos_ = TagNumber(label);
    Paint(i);
    NotifyChanged();
    // A copy of its own, since a handler that calls Refresh resets the label this text came from.
    std::string caption = label.Caption;
    OnLabelClick.Raise(caption, curPos_, lastPos_);
}

void MultiTab::DoubleClickLabel(int i) {
    CheckLabel(i);
    const TabLabel& label = tabs_[static_cast<std::size_t>(i)];
    if (!label.Enabled) return;
    // The Tag holds a document number and the event carries a position: Tag "8" raises 7. The
    // selection is left alone.
    std::int32_t position = TagNumber(label) - 1;
    OnLabelDClick.Raise(position);
}

} // namespace qm
