// What the editor control needs of its word-completion popup; the completion library provides it.
#pragma once

#include "base/Event.h"
#include "editor/RichTextBox.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// Places are in twips of the editor control's own coordinates, where the
// script box's Left and Top are given too.
class WordPopup {
public:
    virtual ~WordPopup() = default;

    // True when the word being typed before the caret has candidates among
    // ListOfWord; the list then holds them. Reads the box, changes nothing in it.
    virtual bool CheckWord(const RichTextBox& Text, const std::vector<std::string>& ListOfWord) = 0;
    // Left (index 0) and top (index 1) for the popup, under the caret of obj.
    virtual std::array<std::int32_t, 2> LoadPosition(const RichTextBox& obj) = 0;
    // The list takes the keyboard focus with its first entry selected.
    virtual void ListSetFocus() = 0;
    // A caret position the editor keeps here; the popup never uses it.
    virtual std::int32_t CursorPosition() const = 0;
    virtual void SetCursorPosition(std::int32_t pos) = 0;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool on) = 0;
    virtual void SetLeft(std::int32_t twips) = 0;
    virtual void SetTop(std::int32_t twips) = 0;

    // The list took the keyboard focus, by a key or a click: the editor keeps
    // its caret and gives the list the keys.
    Event<> ListEntered;
    // A character key reached the list: its character code.
    Event<std::int16_t> KeyPressInList;
    // Enter in the list: the chosen entry, where the typed word starts (0-based)
    // and the typed word's length plus one. Raised before KeyPressInList.
    Event<std::string, std::int32_t, std::int32_t> SelectedWord;
};

} // namespace qm
