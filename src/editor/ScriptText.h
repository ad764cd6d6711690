// The text of one script as a view edits it: bytes, a colour per byte, the line starts and the undo history.
#pragma once

#include "editor/ColourBuffer.h"
#include "editor/LineIndex.h"
#include "editor/TextBuffer.h"
#include "editor/UndoHistory.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// One copy of the text, in bytes (a CR LF pair is a line break, a lone CR or
// LF an ordinary character), kept in step with its colours and line starts
// by every edit; a window only shows it. Positions must lie inside the text.
class ScriptText {
public:
    // Replaces everything and forgets the history; colours of another size than the text give colour 0.
    void Assign(std::string_view bytes, const std::vector<Colour>* colours = nullptr);

    std::int32_t Size() const { return bytes_.Size(); }
    // The memory the bytes, their colours and the line starts hold.
    std::size_t HeldBytes() const { return bytes_.HeldBytes() + colours_.HeldBytes() + lines_.HeldBytes(); }
    char At(std::int32_t pos) const { return bytes_.At(pos); }
    std::string Range(std::int32_t pos, std::int32_t count) const { return bytes_.Range(pos, count); }
    // The whole text for a reader on another thread, shared rather than copied.
    SharedText Share() { return bytes_.Share(); }
    std::array<std::string_view, 2> Spans(std::int32_t pos, std::int32_t count) const {
        return bytes_.Spans(pos, count);
    }
    const ColourBuffer& Colours() const { return colours_; }
    bool Fill(std::int32_t pos, std::int32_t count, Colour colour) {
        return colours_.Fill(pos, count, colour);
    }

    std::int32_t Lines() const { return lines_.Lines(); }
    std::int32_t LineOf(std::int32_t pos) const { return lines_.LineOf(pos); }
    std::int32_t LineStart(std::int32_t line) const { return lines_.Start(line); }
    // Where the line's text ends: before its CR LF, or at the end of the text.
    std::int32_t LineEnd(std::int32_t line) const {
        return line + 1 < Lines() ? lines_.Start(line + 1) - 2 : Size();
    }

    // Puts bytes in these colours in place of length characters from start;
    // returns the colours replaced. No undo step: Edit records one.
    std::vector<Colour> Replace(std::int32_t start, std::int32_t length, std::string_view bytes,
                                const std::vector<Colour>& colours);
    // Replaces length characters from start with bytes in one colour, as an undo step of this kind.
    void Edit(std::int32_t start, std::int32_t length, std::string_view bytes, Colour colour, EditKind kind);

    UndoHistory& History() { return history_; }
    // The caret after the step, or -1 when there was none; `edits` gets each edit made, in turn.
    struct Made {
        std::int32_t start, removed, added;
    };
    std::int32_t Undo(std::vector<Made>& edits) { return UndoRedo(false, edits); }
    std::int32_t Redo(std::vector<Made>& edits) { return UndoRedo(true, edits); }

private:
    std::int32_t UndoRedo(bool redo, std::vector<Made>& edits);

    TextBuffer bytes_;
    ColourBuffer colours_;
    LineIndex lines_;
    UndoHistory history_;
};

} // namespace qm
