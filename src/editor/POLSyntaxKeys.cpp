// The script box's keys and the word list's choices: when the two completion popups are checked, placed,
// shown and hidden, and how the focus goes into the list and back.
#include "editor/POLSyntax.h"

#include <cstdlib>
#include <utility>

namespace qm {

namespace {

// Character codes (KeyPress).
constexpr std::int16_t CharBackspace = 8;
constexpr std::int16_t CharEnter = 13;
constexpr std::int16_t CharEscape = 27;
constexpr std::int16_t CharSpace = 32;
constexpr std::int16_t CharOpenBracket = '(';
constexpr std::int16_t CharCloseBracket = ')';

bool IsArrow(std::int16_t code) {
    return code >= VkLeft && code <= VkDown;
}

} // namespace

void POLSyntax::SetPopups(WordPopup* autoComplete, ArgumentTip* completeFunction) {
    listEntered_.Disconnect();
    listKeyPress_.Disconnect();
    listSelectedWord_.Disconnect();
    autoComplete_ = autoComplete;
    completeFunction_ = completeFunction;
    inList_ = false;
    if (autoComplete_) {
        autoComplete_->SetLeft(960);
        autoComplete_->SetTop(5280);
        autoComplete_->SetVisible(false);
        listEntered_ = autoComplete_->ListEntered.Connect([this] { EnterList(); });
        listKeyPress_ =
            autoComplete_->KeyPressInList.Connect([this](std::int16_t& key) { KeyPressInList(key); });
        listSelectedWord_ = autoComplete_->SelectedWord.Connect(
            [this](std::string& word, std::int32_t& start, std::int32_t& length) {
                SelectedWord(word, start, length);
            });
    }
    if (completeFunction_) {
        completeFunction_->SetLeft(4800);
        completeFunction_->SetTop(5520);
        completeFunction_->SetVisible(false);
    }
}

void POLSyntax::KeyPress(std::int16_t& KeyAscii) {
    // The key is not taken (but for Enter on an indented line, below): the
    // character enters the text after this.
    if (KeyAscii == CharBackspace) ScrollToBar();
    closingBracketTyped_ = KeyAscii == CharCloseBracket;
    if (completeFunction_ && vocab_.ShowFuncOn() && KeyAscii == CharOpenBracket) {
        // The bracket is not in the text yet: the name checked ends at the caret.
        if (completeFunction_->CheckWord(rtb_, vocab_.FunctionList, vocab_.SyntaxList) == TipCheck::Found) {
            completeFunction_->SetVisible(true);
            tipCaret_ = rtb_.SelStart();
            tipLine_ = rtb_.LineIndexOf(tipCaret_);
            const auto at = completeFunction_->LoadPosition(rtb_);
            completeFunction_->SetLeft(at[0]);
            completeFunction_->SetTop(at[1]);
        }
    }
    // Enter keeps the indent: the break and the blanks go in as one edit instead.
    if (KeyAscii == CharEnter && rtb_.Enabled() && NewLineKeepingIndent()) KeyAscii = 0;
}

void POLSyntax::KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) {
    // Tab indents a selection of several lines, Shift+Tab unindents; a plain
    // Tab elsewhere types a tab as it always did.
    if (KeyCode == VkTab && rtb_.Enabled()) {
        if (Shift == ShiftMaskShift) {
            UnindentLines();
            KeyCode = 0;
            return;
        }
        if (Shift == 0 && SelectedLines().several) {
            IndentLines();
            KeyCode = 0;
            return;
        }
    }
    if (autoComplete_ && autoComplete_->Visible() && vocab_.AutoCompleteOn() && KeyCode == VkDown) {
        EnterList();
        autoComplete_->ListSetFocus();
    }
    // Escape in the script puts the popups away, as in every editor; its
    // release must not bring the list back.
    if (KeyCode == VkEscape && rtb_.Enabled()) HidePopups();
}

void POLSyntax::EnterList() {
    if (inList_ || !autoComplete_) return;
    // By Down or by a click in the list: the way back needs the caret as it is now.
    autoComplete_->SetCursorPosition(rtb_.SelStart());
    inList_ = true;
    // Disabled until the list is left, so nothing typed reaches the script meanwhile.
    rtb_.SetEnabled(false);
}

void POLSyntax::CaretMoved() {
    // The colouring moves the selection and puts it back; the list moves it on purpose.
    if (!Ready || inList_) return;
    const std::int32_t caret = rtb_.SelStart();
    // Typing moves the caret as well; its release checks the word again.
    if (autoComplete_ && autoComplete_->Visible() && (caret != listCaret_ || rtb_.SelLength() != 0))
        autoComplete_->SetVisible(false);
    // The tip stays while its arguments are typed, to the right of its bracket on its line.
    if (completeFunction_ && completeFunction_->Visible() &&
        (caret < tipCaret_ || rtb_.LineIndexOf(caret) != tipLine_))
        completeFunction_->SetVisible(false);
}

void POLSyntax::KeyUp(std::int16_t& KeyCode, std::int16_t& /*Shift*/) {
    // Escape, as Space, leaves the list as it is: the press of an Escape that
    // put the list away sends its release here.
    if (autoComplete_ && vocab_.AutoCompleteOn() && !IsArrow(KeyCode) && KeyCode != VkSpace &&
        KeyCode != VkEscape) {
        const auto at = autoComplete_->LoadPosition(rtb_);
        autoComplete_->SetLeft(at[0]);
        autoComplete_->SetTop(at[1]);
        autoComplete_->SetVisible(autoComplete_->CheckWord(rtb_, vocab_.FunctionList));
        listCaret_ = rtb_.SelStart();
    }
    // The release of the key that typed ")" hides the tip. That is Shift+9 on
    // the keyboards the program was made for, but Shift+9 types "(" on a US
    // keyboard, where going by the key would hide the tip the moment it shows.
    const bool closingBracket = std::exchange(closingBracketTyped_, false);
    if (completeFunction_ && (closingBracket || KeyCode == VkEnter || IsArrow(KeyCode)))
        completeFunction_->SetVisible(false);
}

void POLSyntax::KeyPressInList(std::int16_t& Key) {
    // Escape leaves the list as Space does, whatever the switch: without it a
    // user who typed anything else there had no way back to the script.
    if (((Key == CharSpace || Key == CharEnter) && vocab_.AutoCompleteOn()) || Key == CharEscape) LeaveList();
}

void POLSyntax::SelectedWord(std::string& Word, std::int32_t& Start, std::int32_t& Length) {
    rtb_.SetSelStart(Start);
    rtb_.SetSelLength(Length - 1);
    // The box is still disabled: the word is coloured by the next change of its line.
    rtb_.SetSelText(Word);
    if (autoComplete_) autoComplete_->SetCursorPosition(rtb_.SelStart());
}

void POLSyntax::LeaveList() {
    inList_ = false;
    rtb_.SetEnabled(true);
    if (!autoComplete_) return;
    autoComplete_->SetVisible(false);
    rtb_.SetSelStart(autoComplete_->CursorPosition());
    rtb_.SetFocus();
}

void POLSyntax::HidePopups() {
    inList_ = false;
    if (autoComplete_) autoComplete_->SetVisible(false);
    if (completeFunction_) completeFunction_->SetVisible(false);
}

void POLSyntax::OnMouseDown() {
    if (inList_) LeaveList();
}

} // namespace qm
