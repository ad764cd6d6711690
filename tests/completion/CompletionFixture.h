// The two completion popups on headless windows, plugged into an editor control on headless children, and
// keys typed into its script box as a user types them.
#pragma once

#include "../editor/EditorFixture.h"
#include "completion/AutoComplete.h"
#include "completion/CompleteFunction.h"
#include "completion/HeadlessCandidateList.h"
#include "completion/HeadlessPopupFrame.h"
#include "completion/HeadlessTipLabel.h"

#include <string>
#include <vector>

namespace qm::test {

struct HeadlessAutoComplete {
    HeadlessPopupFrame frame;
    HeadlessCandidateList list;
    AutoComplete popup{frame, list};
};

struct HeadlessCompleteFunction {
    HeadlessPopupFrame frame;
    HeadlessTipLabel label;
    CompleteFunction tip{frame, label};
};

// Key and character codes the tests type.
constexpr std::int16_t VkShift = 16;
constexpr std::int16_t VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40;
constexpr std::int16_t VkEnter = 13, VkSpace = 32, VkBack = 8, VkEscape = 27;
constexpr std::int16_t Vk8 = 56, Vk9 = 57;

// An editor with both popups plugged in, three known functions and both switches on.
struct CompletingEditor {
    Editor ed;
    HeadlessAutoComplete ac;
    HeadlessCompleteFunction cf;

    CompletingEditor() {
        ed.syn.SetPopups(&ac.popup, &cf.tip);
        Vocabulary& v = ed.syn.vocab();
        v.SetSTR_Funciones("CreateNpc,CreateItem,Print");
        v.SetSTR_FunctionsSyntax("CreateNpc(x, y, template);CreateItem(x, y, objtype);Print(text)");
        v.SetEnabledAutoComplete(1);
        v.SetEnabledShowFunc(1);
        ed.rtb.SetCaretPos({40, 32});
    }

    // A key as the box raises it: down, the character (which then enters the
    // text unless a handler took it), up. ascii 0: a key that types nothing.
    void Key(std::int16_t code, std::int16_t ascii = 0, std::int16_t shift = 0) {
        HeadlessTextBox& box = ed.rtb;
        if (box.Enabled()) box.KeyDown.Raise(code, shift);
        if (ascii != 0 && box.Enabled()) {
            box.KeyPress.Raise(ascii);
            if (ascii == VkBack) {
                if (box.SelLength() == 0 && box.SelStart() > 0) {
                    box.SetSelStart(box.SelStart() - 1);
                    box.SetSelLength(1);
                }
                box.SetSelText("");
            } else if (ascii != 0) {
                box.SetSelText(std::string(1, char(ascii)));
            }
        }
        // The key-up goes where the focus went meanwhile: a disabled box gets none.
        if (box.Enabled()) box.KeyUp.Raise(code, shift);
    }
    // Typing text: each character a key of its own (capitals with Shift).
    void Type(const std::string& text) {
        for (char c : text) {
            const bool capital = c >= 'A' && c <= 'Z';
            const std::int16_t code = c >= 'a' && c <= 'z' ? std::int16_t(c - 'a' + 'A') : std::int16_t(c);
            Key(code, std::int16_t(static_cast<unsigned char>(c)), capital ? ShiftMaskShift : 0);
        }
    }
    // A character key typed while the list has the focus.
    void KeyInList(std::int16_t ascii) { ac.popup.ListKeyPress(ascii); }

    void Load(const std::string& text, std::int32_t caret) {
        ed.Load(text);
        ed.rtb.SetSelStart(caret);
        ed.syn.LastCaret = caret;
    }
};

} // namespace qm::test
