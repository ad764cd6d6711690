// What the scripter gets from knowing the script's world: the list of every usable name (Ctrl+Space), the
// tip of the call around the caret (Ctrl+Shift+Space), Go to Definition's keys and the hover text.
#pragma once

#include "completion/ScriptArgumentTip.h"
#include "completion/ScriptList.h"
#include "editor/POLSyntax.h"
#include "workspace/ScriptWorld.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

// Listens to the editor's script box after the editor itself; while its list shows, the
// keys that work it (arrows, pages, Enter, Tab, Escape) are its own and the automatic list
// stays hidden. Plugs its argument tip into the editor in place of `catalogueTip` and puts
// that back when destroyed. Everything here must outlive it.
class ScriptAssist {
public:
    ScriptAssist(POLSyntax& editor, ScriptList& list, CallTip& tip, ArgumentTip& catalogueTip);
    ~ScriptAssist();
    ScriptAssist(const ScriptAssist&) = delete;
    ScriptAssist& operator=(const ScriptAssist&) = delete;

    // The script's world as the caret needs it now (read again first if the script changed).
    std::function<std::shared_ptr<const ScriptWorld>()> World;
    // The world as last read, without waiting: for what is shown as the user types.
    std::function<std::shared_ptr<const ScriptWorld>()> LatestWorld;

    // Ctrl+Space: the list of the names usable at the caret, filtered by the word before it.
    void OpenList();
    bool ListShowing() const { return list_.Visible(); }
    // Puts the selected name in place of the word before the caret and closes the list.
    void Accept();
    void CloseList();
    // Ctrl+Shift+Space: the tip of the call around the caret, the argument there in bold. It
    // follows the caret while the caret stays inside the call.
    void ShowCallTip();
    bool CallTipShowing() const { return following_ && tip_.Own().Visible(); }
    // A press of the mouse on the script: the list closes.
    void MouseDown();
    // The tool tip for a function name at `pos`: its declaration and the file it comes from;
    // empty for anything else.
    std::string HoverText(std::int32_t pos);

    ScriptArgumentTip& Tip() { return tip_; }

    // F2: the definition of the name at this position is wanted. Alt+Left: back.
    Event<std::int32_t> DefinitionAsked;
    Event<> BackAsked;

private:
    void KeyDown(std::int16_t& code, std::int16_t& shift);
    void KeyUp(std::int16_t& code, std::int16_t& shift);
    void Changed();
    void Refilter();
    void FollowCall();
    void Place(PopupFrame& frame);

    POLSyntax& editor_;
    ScriptList& list_;
    ArgumentTip& catalogueTip_;
    ScriptArgumentTip tip_;
    Candidates all_;
    std::vector<std::int32_t> shown_;
    std::int32_t wordStart_ = 0;
    bool following_ = false;
    std::string followedName_;
    std::int32_t followedStart_ = -1;
    // A key whose press this took: its release must not bring the automatic list up.
    std::int16_t takenKey_ = 0;
    Connection keyDown_, keyUp_, change_, activated_;
};

} // namespace qm
