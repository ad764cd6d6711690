// The tab strip's state: six labels showing the open documents a page of six at a time.
#pragma once

#include "base/Colour.h"
#include "base/Event.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm {

// One of the six labels as the strip last drew it.
struct TabLabel {
    // The document number shown, in decimal, or "0".
    std::string Tag = "0";
    std::string Caption;
    // The document's full path (its name while it has none), so that two files
    // of one name from different folders can be told apart.
    std::string ToolTip;
    // An empty label is disabled and cannot be clicked.
    bool Enabled = false;
    Colour BackColour = 0x8000000F;
};

// Works in document numbers (1..n, 0 for none) and tab positions (number - 1),
// as each member says. The scroll bar's value is the page: page p shows tab
// positions 6p..6p+5. Pages are 16-bit, as the scroll bar holds them: page * 6
// must stay below 32768, so a strip holds at most 6 * 5462 documents.
//
// Nothing here raises an event except clicks on labels and EventDblClick.
class MultiTab {
public:
    static constexpr int LabelCount = 6;
    // The system button-face colour, as a system-colour reference, and magenta.
    static constexpr Colour ButtonFace = 0x8000000F;
    static constexpr Colour Magenta = 0xFF00FF;
    static constexpr std::int32_t MaxPage = 32767 / LabelCount;
    // The most documents the strip can show.
    static constexpr std::int32_t MaxDocuments = (MaxPage + 1) * LabelCount;

    MultiTab();

    // Set with the number of documents n; reads back n - 1 (-1 when there are
    // none). The scroll bar's maximum becomes the last page. Throws
    // std::out_of_range when that page is beyond MaxPage, changing nothing.
    std::int32_t MaxValue() const { return maxValue_; }
    void SetMaxValue(std::int32_t documents);
    // Stores the value and sets the scroll bar's minimum, pulling its value up if
    // needed; it must lie between -32768 and the bar's maximum (else
    // std::out_of_range, nothing changed). Set to 0 at start and not used otherwise.
    std::int32_t MinValue() const { return minValue_; }
    void SetMinValue(std::int32_t value);
    // Stores the value and moves the scroll bar to that page. Throws
    // std::out_of_range, changing nothing, when the page is outside the bar's range.
    std::int32_t CurValue() const { return curValue_; }
    void SetCurValue(std::int32_t page);

    // A copy of the captions by tab position; nothing is redrawn.
    void SetTabsCaption(const std::vector<std::string>& str) { captions_ = str; }
    // The labels' tool tips by tab position, kept like the captions.
    void SetTabsToolTip(const std::vector<std::string>& tips) { toolTips_ = tips; }
    const std::vector<std::string>& Captions() const { return captions_; }

    // Redraws the labels from Captions and the page; the highlight goes, CurPos stays.
    void Refresh();
    // Selects tab position pos, turning to its page, without raising an event;
    // a negative pos clears the selection. A page beyond the scroll bar's
    // maximum throws std::out_of_range and changes nothing.
    void SelTab(std::int32_t pos);
    // The selected document's number, 0 when none.
    std::int32_t GetTab() const { return curPos_; }
    std::int32_t GetLastPos() const { return lastPos_; }
    std::int32_t CurPos() const { return curPos_; }
    std::int32_t LastPos() const { return lastPos_; }
    // Raises OnLabelDClick with Index - 1: closing by command takes the double-click's path.
    void EventDblClick(std::int32_t Index);

    // What the user does. Clicks on a disabled label do nothing; an index
    // outside 0..5 throws std::out_of_range. The platform delivers a double
    // click's own click first: ClickLabel, then DoubleClickLabel.
    void ClickLabel(int i);
    void DoubleClickLabel(int i);
    // The user moved the scroll bar (dragging or letting go): the labels are redrawn.
    // Throws std::out_of_range outside the bar's range.
    void ScrollTo(std::int32_t page);

    const TabLabel& Tabs(int i) const;
    std::int16_t ScrollMin() const { return scrollMin_; }
    std::int16_t ScrollMax() const { return scrollMax_; }
    std::int16_t ScrollValue() const { return scrollValue_; }

    // CurPos and LastPos are the strip's own, as document numbers.
    // Caption, CurPos, LastPos.
    Event<std::string, std::int32_t, std::int32_t> OnLabelClick;
    // CurPos here is a tab position.
    // CurPos.
    Event<std::int32_t> OnLabelDClick;
    // For the widget that shows this state: called after anything visible changed.
    Event<> StateChanged;

private:
    void CheckLabel(int i) const;
    void CheckPage(std::int32_t page) const;
    // The scroll bar's Value: a change redraws, as the bar's change event does.
    void SetScrollValue(std::int16_t page);
    void Paint(int highlighted);
    void NotifyChanged();

    std::array<TabLabel, LabelCount> tabs_;
    std::vector<std::string> captions_;
    std::vector<std::string> toolTips_;
    std::int32_t maxValue_ = -1;
    std::int32_t minValue_ = 0;
    std::int32_t curValue_ = 0;
    std::int32_t curPos_ = 0;
    std::int32_t lastPos_ = 0;
    std::int16_t scrollMin_ = 0;
    std::int16_t scrollMax_ = 0;
    std::int16_t scrollValue_ = 0;
};

} // namespace qm
