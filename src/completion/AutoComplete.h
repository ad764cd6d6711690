// The word-completion popup: finds the capitalised word being typed, lists the known names that start with
// it, places itself under the caret and reports the user's choice.
#pragma once

#include "completion/CandidateList.h"
#include "completion/PopupFrame.h"
#include "editor/WordPopup.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Works its window and its list only through their interfaces, which must
// outlive it: the Qt popup and the headless one of the tests are the same logic.
class AutoComplete : public WordPopup {
public:
    // The control's size as its host gives it, and the list's inside it.
    static constexpr std::int32_t DesignWidth = 3135;
    static constexpr std::int32_t DesignHeight = 1095;
    static constexpr std::int32_t ListHeight = 1020;

    AutoComplete(PopupFrame& frame, CandidateList& list);

    bool CheckWord(const RichTextBox& Text, const std::vector<std::string>& ListOfWord) override;
    std::array<std::int32_t, 2> LoadPosition(const RichTextBox& obj) override;
    void ListSetFocus() override;
    void ListClear();
    static bool IsLetter(std::string_view c);
    static bool IsCLetter(std::string_view c);

    std::int32_t CursorPosition() const override { return cursorPosition_; }
    void SetCursorPosition(std::int32_t pos) override { cursorPosition_ = pos; }
    // A word qualifies only when it is longer than this.
    std::int16_t MinLetters() const { return minLetters_; }
    void SetMinLetters(std::int16_t n) { minLetters_ = n; }

    bool Visible() const override { return frame_.Visible(); }
    void SetVisible(bool on) override { frame_.SetVisible(on); }
    void SetLeft(std::int32_t twips) override { frame_.SetLeft(twips); }
    void SetTop(std::int32_t twips) override { frame_.SetTop(twips); }

    // The list's key handling, for a character key that reached it: Enter
    // raises SelectedWord with the selected entry; every key, Enter included,
    // then raises KeyPressInList.
    void ListKeyPress(std::int16_t key);

    // The list took the focus, whichever way: raises ListEntered.
    void ListFocused() { ListEntered.Raise(); }

    // What the list holds, in the order it shows it.
    const std::vector<std::string>& Entries() const { return entries_; }

    // The word found by the last CheckWord that got as far as finding one:
    // its 0-based start and its length.
    std::int32_t WordStart = 0;
    std::int32_t WordLength = 0;

private:
    PopupFrame& frame_;
    CandidateList& list_;
    std::vector<std::string> entries_;
    std::int32_t cursorPosition_ = 0;
    std::int16_t minLetters_ = 2;
};

} // namespace qm
