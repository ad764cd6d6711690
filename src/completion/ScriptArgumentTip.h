// The argument tip for every function the script can call: the catalogue's, else the declaration in the
// script's world.
#pragma once

#include "completion/CallTip.h"
#include "editor/ArgumentTip.h"
#include "workspace/ScriptWorld.h"

#include <functional>
#include <memory>

namespace qm {

// Plugged into the editor in place of the catalogue's tip, which it asks first. The name
// before the caret is the whole word, letters, digits and '_' together: for AP_GetVital it
// is never the tip of GetVital.
class ScriptArgumentTip : public ArgumentTip {
public:
    // Both must outlive this object.
    ScriptArgumentTip(ArgumentTip& catalogueTip, CallTip& ownTip) : catalogue_(catalogueTip), own_(ownTip) {}

    // The script's world as last read; null before the first.
    std::function<std::shared_ptr<const ScriptWorld>()> World;

    TipCheck CheckWord(const RichTextBox& Text, const std::vector<std::string>& ListOfWord,
                       const std::vector<std::string>& InfoWords) override;
    std::array<std::int32_t, 2> LoadPosition(const RichTextBox& obj) override;
    bool Visible() const override { return catalogue_.Visible() || own_.Visible(); }
    void SetVisible(bool on) override;
    void SetLeft(std::int32_t twips) override;
    void SetTop(std::int32_t twips) override;

    // The tip that shows the world's declarations, and whether it is the one in use.
    CallTip& Own() { return own_; }
    const CallTip& Own() const { return own_; }
    bool OwnInUse() const { return ownInUse_; }
    // Puts the own tip in use, holding `text` with the given part bold.
    void UseOwn(std::string_view text, std::int32_t boldStart, std::int32_t boldLength);

private:
    ArgumentTip& catalogue_;
    CallTip& own_;
    bool ownInUse_ = false;
};

} // namespace qm
