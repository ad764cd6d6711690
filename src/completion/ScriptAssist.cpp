// The keys and edits that open, filter, accept and close the list of usable names, and the tip that follows
// the caret through a call.
#include "completion/ScriptAssist.h"

#include "completion/PopupPlacement.h"
#include "completion/ScriptNames.h"

namespace qm {

// Hooks the assistant into the editor: its tip takes the argument tip's slot, while the box's key
// and change events drive the list and the followed call. The editor's word popup keeps its own
// slot.
ScriptAssist::ScriptAssist(POLSyntax& editor, ScriptList& list, CallTip& tip, ArgumentTip& catalogueTip)
    : editor_(editor), list_(list), catalogueTip_(catalogueTip), tip_(catalogueTip, tip) {
    // LatestWorld is looked up at each call, so it may be assigned after construction.
    tip_.World = [this] { return LatestWorld ? LatestWorld() : nullptr; };
    list_.SetVisible(false);
    tip.SetVisible(false);
    editor_.SetPopups(editor_.AutoComplete(), &tip_);
    RichTextBox& box = editor_.RTB();
    keyDown_ = box.KeyDown.Connect([this](std::int16_t& code, std::int16_t& shift) { KeyDown(code, shift); });
    keyUp_ = box.KeyUp.Connect([this](std::int16_t& code, std::int16_t& shift) { KeyUp(code, shift); });
    change_ = box.Change.Connect([this] { Changed(); });
    activated_ = list_.Activated.Connect([this](std::int32_t& row) {
        // Accept reads the list's selection, so the activated row must be selected first.
        list_.SetSelected(row);
        Accept();
    });
}

ScriptAssist::~ScriptAssist() {
    // Without this the editor would keep a pointer to a destroyed member. The test leaves the slot
    // alone if another tip has been put there since.
    if (editor_.CompleteFunction() == &tip_) editor_.SetPopups(editor_.AutoComplete(), &catalogueTip_);
}

// The place depends on the frame's size, so the frame must have its final size before this is
// called.
void ScriptAssist::Place(PopupFrame& frame) {
    const auto at = PlaceUnderCaret(editor_.RTB(), frame);
    frame.SetLeft(at[0]);
    frame.SetTop(at[1]);
}

void ScriptAssist::OpenList() {
    RichTextBox& box = editor_.RTB();
    const std::int32_t caret = box.SelStart();
    const std::shared_ptr<const ScriptWorld> world = World ? World() : nullptr;
    // The candidates are gathered once, on opening; typing afterwards only narrows this set, and
    // wordStart_ marks the word it belongs to.
    all_ = CandidatesAt(world, caret, editor_.vocab().FunctionList, editor_.vocab().SyntaxList);
    wordStart_ = WordBefore(box, caret).start;
    // The automatic list gives way.
    if (WordPopup* automatic = editor_.AutoComplete()) automatic->SetVisible(false);
    Refilter();
}

void ScriptAssist::Refilter() {
    RichTextBox& box = editor_.RTB();
    const std::int32_t caret = box.SelStart();
    const WordSpan word = WordBefore(box, caret);
    // The list lives only as long as the caret stays in the word it was opened for. Opened on a
    // word starting at 10, it closes once the word before the caret starts at 14, or once text is
    // selected.
    if (caret < wordStart_ || word.start != wordStart_ || box.SelLength() != 0) {
        CloseList();
        return;
    }
    shown_ = all_ ? Filtered(*all_, word.text) : std::vector<std::int32_t>();
    if (shown_.empty()) {
        CloseList();
        return;
    }
    list_.SetItems(all_, shown_);
    list_.FitRows();
    Place(list_);
    list_.SetVisible(true);
}

void ScriptAssist::Accept() {
    const std::int32_t row = list_.Selected();
    if (row < 0 || row >= static_cast<std::int32_t>(shown_.size())) {
        CloseList();
        return;
    }
    // shown_ holds indices into all_, not names: with shown_ {4, 9}, row 1 is candidate 9. The
    // name is copied because CloseList drops both.
    const std::string name = (*all_)[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])].name;
    RichTextBox& box = editor_.RTB();
    const std::int32_t caret = box.SelStart();
    CloseList();
    // Replaces the whole typed part: with the word at 10 and the caret at 13, three characters
    // from 10 are selected and overwritten. The caret was read earlier because setting the
    // selection moves it.
    box.SetSelStart(wordStart_);
    box.SetSelLength(caret - wordStart_);
    box.SetSelText(name);
    box.SetFocus();
}

void ScriptAssist::CloseList() {
    list_.SetVisible(false);
    all_.reset();
    shown_.clear();
}

void ScriptAssist::ShowCallTip() {
    following_ = true;
    // -1 means no call is chosen yet, so FollowCall takes whichever call the caret is in.
    followedStart_ = -1;
    FollowCall();
}

void ScriptAssist::FollowCall() {
    if (!following_) return;
    RichTextBox& box = editor_.RTB();
    const CallSite call = CallAt(box, box.SelStart());
    std::string signature;
    // Once a call is followed, only that one counts. Leaving it, or entering a nested call, leaves
    // the signature empty, which ends the following below.
    if (call.found && (followedStart_ < 0 || call.nameStart == followedStart_)) {
        const std::shared_ptr<const ScriptWorld> world = LatestWorld ? LatestWorld() : nullptr;
        signature =
            SignatureOf(call.name, world.get(), editor_.vocab().FunctionList, editor_.vocab().SyntaxList);
    }
    if (signature.empty()) {
        following_ = false;
        tip_.Own().SetVisible(false);
        return;
    }
    // Worked out before followedStart_ is overwritten. Within one call the tip stays where it is
    // while the bold argument changes, instead of sliding along with the caret.
    const bool placed = followedStart_ == call.nameStart && tip_.Own().Visible();
    followedName_ = call.name;
    followedStart_ = call.nameStart;
    const auto bold = ArgumentSpan(signature, call.argument);
    tip_.UseOwn(signature, bold.first, bold.second);
    if (!placed) Place(tip_.Own());
    tip_.Own().SetVisible(true);
}

void ScriptAssist::MouseDown() {
    if (ListShowing()) CloseList();
}

// The world's declaration wins if it is a function, module or program; any other kind falls
// through to the catalogue. An empty path stands for the script being edited.
std::string ScriptAssist::HoverText(std::int32_t pos) {
    if (pos < 0) return {};
    const WordSpan word = WordAround(editor_.RTB(), pos);
    if (word.text.empty()) return {};
    const std::shared_ptr<const ScriptWorld> world = LatestWorld ? LatestWorld() : nullptr;
    if (world) {
        const ScriptWorld::Found f = world->Find(word.text);
        using Kind = Declaration::Kind;
        if (f.declaration && (f.declaration->kind == Kind::Function || f.declaration->kind == Kind::Module ||
                              f.declaration->kind == Kind::Program)) {
            std::string text = (f.declaration->exported ? "exported " : "") +
                               std::string(f.declaration->kind == Kind::Program ? "program " : "function ") +
                               f.declaration->Signature();
            text += "\n" + (f.path.empty() ? std::string("this script") : f.path) + ", line " +
                    std::to_string(f.declaration->line);
            return text;
        }
    }
    // The null world limits this lookup to the catalogue's lists.
    const std::string signature =
        SignatureOf(word.text, nullptr, editor_.vocab().FunctionList, editor_.vocab().SyntaxList);
    return signature.empty() ? std::string() : signature + "\nPOL's function catalogue";
}

void ScriptAssist::KeyDown(std::int16_t& code, std::int16_t& shift) {
    if (!editor_.RTB().Enabled()) return;
    takenKey_ = 0;
    // Zeroing code, a reference to the event's own value, withholds the key from the box.
    // takenKey_ remembers it first so that KeyUp can recognise its release.
    auto take = [&] {
        takenKey_ = code;
        code = 0;
    };
    if (code == VkSpace && shift == ShiftMaskCtrl) {
        take();
        OpenList();
        return;
    }
    if (code == VkSpace && shift == (ShiftMaskCtrl | ShiftMaskShift)) {
        take();
        ShowCallTip();
        return;
    }
    if (code == VkF2 && shift == 0) {
        take();
        std::int32_t at = editor_.RTB().SelStart();
        DefinitionAsked.Raise(at);
        return;
    }
    if (code == VkLeft && shift == ShiftMaskAlt) {
        take();
        BackAsked.Raise();
        return;
    }
    // Escape peels off one layer at a time: while the list is showing this is skipped, and the
    // switch below closes the list first.
    if (code == VkEscape && following_ && !ListShowing()) {
        following_ = false;
        tip_.SetVisible(false);
        take();
        return;
    }
    if (!ListShowing() || (shift & (ShiftMaskCtrl | ShiftMaskAlt)) != 0) return;
    const std::int32_t rows = static_cast<std::int32_t>(shown_.size());
    const std::int32_t row = list_.Selected();
    switch (code) {
    case VkEnter:
    case VkTab:
        take();
        Accept();
        break;
    case VkEscape:
        take();
        CloseList();
        break;
    case VkUp:
    case VkDown:
    case VkPageUp:
    case VkPageDown: {
        // A page moves one row less than is visible, so a row stays in sight: 8 visible rows give
        // a step of 7. The step never falls below 1.
        const std::int32_t step = (code == VkUp || code == VkDown) ? 1 : std::max(1, list_.PageRows() - 1);
        const std::int32_t to = row + ((code == VkUp || code == VkPageUp) ? -step : step);
        // Refilter closes the list when nothing matches, so rows is at least 1 here. With no
        // selection, row -1, Down leads to row 0.
        list_.SetSelected(std::clamp(to, 0, rows - 1));
        // Taken last, because the step and direction above are read from code.
        take();
        break;
    }
    default:
        break;
    }
}

void ScriptAssist::KeyUp(std::int16_t& code, std::int16_t& /*shift*/) {
    // 0 means no key was taken, so a release whose code is 0 must not match it.
    const bool taken = code == takenKey_ && takenKey_ != 0;
    if (taken) takenKey_ = 0;
    // The editor's own list has just been checked again; ours stays in front.
    if (ListShowing() || taken)
        if (WordPopup* automatic = editor_.AutoComplete()) automatic->SetVisible(false);
    // Keys such as Left move the caret without changing the text, so Changed alone would miss
    // them.
    if (ListShowing()) Refilter();
    FollowCall();
}

// Also catches edits made without a key, such as a paste by mouse.
void ScriptAssist::Changed() {
    if (ListShowing()) Refilter();
    FollowCall();
}

} // namespace qm
