// Undo and redo of the headless box: how edits join into steps, the colours put back, the saved text.
#include "editor/HeadlessTextBox.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

void Type(HeadlessTextBox& box, std::string_view keys) {
    for (char key : keys)
        box.EditSelection(std::string_view(&key, 1), EditKind::Typing);
}

void Backspace(HeadlessTextBox& box) {
    box.SetSelStart(box.SelStart() - 1);
    box.SetSelLength(1);
    box.EditSelection("", EditKind::Deleting);
}

void Delete(HeadlessTextBox& box) {
    box.SetSelLength(1);
    box.EditSelection("", EditKind::Deleting);
}

TEST(HeadlessUndo, ARunOfTypingOrDeletingIsOneStepAndACommandIsOneOfItsOwn) {
    HeadlessTextBox box;
    box.SetText("end;");
    Type(box, "if x");
    box.SetSelText("\r\n"); // a command: its own step, and the run ends
    Type(box, "ab");
    EXPECT_EQ(box.Text(), "if x\r\nabend;");
    box.Undo();
    EXPECT_EQ(box.Text(), "if x\r\nend;");
    EXPECT_EQ(box.SelStart(), 6);
    box.Undo();
    EXPECT_EQ(box.Text(), "if xend;");
    box.Undo();
    EXPECT_EQ(box.Text(), "end;");
    EXPECT_FALSE(box.History().CanUndo());
    box.Redo();
    box.Redo();
    EXPECT_EQ(box.Text(), "if x\r\nend;");
    EXPECT_EQ(box.SelStart(), 6);

    // Backspaces and Deletes at the caret join; both come back in one step each.
    box.SetText("print(abc);");
    box.SetSelStart(9);
    Backspace(box);
    Backspace(box);
    EXPECT_EQ(box.Text(), "print(a);");
    box.History().EndRun(); // the caret moved
    box.SetSelStart(0);
    Delete(box);
    Delete(box);
    EXPECT_EQ(box.Text(), "int(a);");
    box.Undo();
    EXPECT_EQ(box.Text(), "print(a);");
    box.Undo();
    EXPECT_EQ(box.Text(), "print(abc);");
    EXPECT_EQ(box.SelStart(), 9);
}

TEST(HeadlessUndo, TypingElsewhereOrAfterAnUndoBeginsANewStep) {
    HeadlessTextBox box;
    box.SetText("ab");
    Type(box, "x");
    box.SetSelStart(2);
    Type(box, "y"); // not where the run ended
    EXPECT_EQ(box.Text(), "xayb");
    box.Undo();
    EXPECT_EQ(box.Text(), "xab");
    Type(box, "z"); // the redo is gone, and this is a step apart from "x"
    EXPECT_FALSE(box.History().CanRedo());
    box.Undo();
    EXPECT_EQ(box.Text(), "xab");
    box.Undo();
    EXPECT_EQ(box.Text(), "ab");
}

TEST(HeadlessUndo, UndoPutsBackTheColoursTheEditTookAndRedoThoseTheUndoTook) {
    HeadlessTextBox box;
    box.SetText("redblue");
    box.PaintRange(0, 3, Red);
    box.PaintRange(3, 4, Blue);
    box.SetSelStart(2);
    box.SetSelLength(3); // "dbl"
    box.SetSelText("XY");
    box.PaintRange(2, 2, Blue); // the colouring recolours what was typed
    box.Undo();
    EXPECT_EQ(box.Text(), "redblue");
    EXPECT_EQ(box.ColorRange(0, 7), (std::vector<Colour>{Red, Red, Red, Blue, Blue, Blue, Blue}));
    box.Redo();
    EXPECT_EQ(box.Text(), "reXYue");
    EXPECT_EQ(box.ColorRange(0, 6), (std::vector<Colour>{Red, Red, Blue, Blue, Blue, Blue}));
}

TEST(HeadlessUndo, EditsBetweenBeginStepAndEndStepAreOneStep) {
    HeadlessTextBox box;
    box.SetText("a a a");
    Type(box, "b"); // a run before the command must not take it in
    box.History().BeginStep();
    for (std::int32_t at : {5, 3, 1}) { // from the back, so each stands where it was
        box.SetSelStart(at);
        box.SetSelLength(1);
        box.SetSelText("xx");
    }
    box.History().EndStep();
    EXPECT_EQ(box.Text(), "bxx xx xx");
    box.Undo();
    EXPECT_EQ(box.Text(), "ba a a");
    box.Redo();
    EXPECT_EQ(box.Text(), "bxx xx xx");
}

TEST(HeadlessUndo, UndoComesBackToTheSavedTextAndAnEditAfterAnUndoLosesIt) {
    HeadlessTextBox box;
    box.SetText("x");
    EXPECT_TRUE(box.History().AtSaved());
    Type(box, "ab");
    box.History().MarkSaved();
    Type(box, "c"); // joins no step that ends at the saved text
    EXPECT_FALSE(box.History().AtSaved());
    box.Undo();
    EXPECT_TRUE(box.History().AtSaved());
    EXPECT_EQ(box.Text(), "abx");
    box.Undo();
    EXPECT_FALSE(box.History().AtSaved());
    Type(box, "z"); // the saved text was undone, and can no longer be redone
    box.Undo();
    EXPECT_FALSE(box.History().AtSaved());
    EXPECT_FALSE(box.History().CanRedo() && (box.Redo(), box.History().AtSaved()));
}

TEST(HeadlessUndo, TheHistoryGoesWithItsDocumentAcrossASwitch) {
    HeadlessTextBox box;
    box.SetText("one");
    box.SetSelStart(3);
    Type(box, "!");
    const auto first = box.DetachDocument();
    box.SetText("two");
    box.SetSelText("2");
    const auto second = box.DetachDocument();
    box.AttachDocument(first);
    EXPECT_EQ(box.LineCount(), 1);
    box.Undo();
    EXPECT_EQ(box.Text(), "one");
    box.AttachDocument(second);
    box.Undo();
    EXPECT_EQ(box.Text(), "two");
}

// Random edits of every kind, then every step undone and redone: the text and
// its colours come back exactly at each end (colouring between edits is no
// step, so the colours are those of the loaded text and of what was typed).
TEST(HeadlessUndo, UndoingEverythingAndRedoingItGivesBackBothEndsExactly) {
    std::mt19937 rng(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    HeadlessTextBox box;
    box.SetText("var a := 1;\r\nprint(a);\r\n");
    box.PaintRange(0, 3, Red);
    const std::string startText = box.Text();
    const std::vector<Colour> startColours = box.Colours();
    for (int i = 0; i < 300; ++i) {
        const int size = box.TextLength();
        switch (uniform(0, 3)) {
        case 0:
            Type(box, std::string(std::size_t(uniform(1, 3)), "ab\r\n"[uniform(0, 3)]));
            break;
        case 1:
            if (box.SelStart() > 0) Backspace(box);
            break;
        case 2:
            box.SetSelStart(uniform(0, size));
            box.SetSelLength(uniform(0, 5));
            box.SetSelText(uniform(0, 1) ? "\r\n" : "xyz");
            break;
        default:
            box.History().EndRun();
            box.SetSelStart(uniform(0, size));
        }
    }
    const std::string endText = box.Text();
    const std::vector<Colour> endColours = box.Colours();
    while (box.History().CanUndo())
        box.Undo();
    EXPECT_EQ(box.Text(), startText);
    EXPECT_EQ(box.Colours(), startColours);
    while (box.History().CanRedo())
        box.Redo();
    EXPECT_EQ(box.Text(), endText);
    EXPECT_EQ(box.Colours(), endColours);
    std::int32_t breaks = 0;
    for (std::size_t i = endText.find("\r\n"); i != std::string::npos; i = endText.find("\r\n", i + 2))
        ++breaks;
    EXPECT_EQ(box.LineCount(), breaks + 1);
}

} // namespace
} // namespace qm
