// Diagnostics on the shown text: placed from the compiler's line and column, carried through edits above, on
// and around them, and gone with their line.
#include "editor/DiagnosticMarks.h"

#include "editor/HeadlessTextBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using Kind = TextMarks::Kind;

class DiagnosticMarksTest : public ::testing::Test {
protected:
    // "start-end" of each mark, by position.
    std::vector<std::string> Spans() const {
        std::vector<std::string> out;
        for (const auto& m : marks.Marks())
            out.push_back(box.TextRange(m.start, m.end - m.start) + "@" +
                          std::to_string(box.LineIndexOf(m.start)));
        return out;
    }
    void Type(std::int32_t at, std::string_view text, std::int32_t replacing = 0) {
        box.SetSelStart(at);
        box.SetSelLength(replacing);
        box.SetSelText(text);
    }

    HeadlessTextBox box;
    DiagnosticMarks marks{box};
    int changes = 0;
    Connection c = marks.Changed.Connect([this] { ++changes; });
};

TEST_F(DiagnosticMarksTest, PlacedAtTheColumnToTheEndOfTheWord) {
    box.SetText("var a;\r\n  x := Foo(1);\r\n\xc3\xa9 := Bar;\r\nprint(;\r\nend");
    marks.Show({{2, 8, Kind::Error, "Unknown identifier 'Foo'."},
                {3, 6, Kind::Error, "Unknown identifier 'Bar'."}, // UTF-8: the sixth character
                {4, 7, Kind::Warning, "no word"},
                {9, 1, Kind::Error, "past the end: the last line"},
                {0, 0, Kind::Error, "Unable to use module 'basic'."}});
    EXPECT_EQ(Spans(), (std::vector<std::string>{"@0", "Foo@1", "Bar@2", ";@3", "end@4"}));
    EXPECT_EQ(marks.Marks()[0].text, "Unable to use module 'basic'.");
    EXPECT_EQ(marks.Marks()[0].order, 4);
    EXPECT_EQ(changes, 1);
    const std::vector<TextMarks::Mark> between =
        marks.Between(box.PositionOfLine(1), box.PositionOfLine(3) - 1);
    ASSERT_EQ(between.size(), 2u);
    EXPECT_EQ(*between[0].text, "Unknown identifier 'Foo'.");
    EXPECT_EQ(between[1].kind, Kind::Error);
}

TEST_F(DiagnosticMarksTest, MarksMoveWithEditsAboveAndAroundThem) {
    box.SetText("a\r\nb := Foo;\r\nc := Bar;\r\n");
    marks.Show({{2, 6, Kind::Error, "Foo"}, {3, 6, Kind::Warning, "Bar"}});
    Type(0, "new line\r\n"); // a line above both
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Foo@2", "Bar@3"}));
    Type(box.PositionOfLine(2), "  "); // before the word on its line
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Foo@2", "Bar@3"}));
    Type(box.PositionOfLine(2) + 9, "d"); // inside the word: it grows
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Fodo@2", "Bar@3"}));
    // Backspace at the start of the line below joins it to this one; its mark goes with its text.
    Type(box.PositionOfLine(3) - 2, "", 2);
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Fodo@2", "Bar@2"}));
    EXPECT_EQ(changes, 1);
}

TEST_F(DiagnosticMarksTest, AMarkGoesWithItsLineAndANewTextTakesThemAll) {
    box.SetText("a\r\nb := Foo;\r\nc := Bar;\r\nd");
    marks.Show({{2, 6, Kind::Error, "Foo"}, {3, 6, Kind::Warning, "Bar"}, {4, 1, Kind::Error, "d"}});
    // The whole of line 2 with its break.
    Type(box.PositionOfLine(1), "", box.PositionOfLine(2) - box.PositionOfLine(1));
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Bar@1", "d@2"}));
    EXPECT_EQ(changes, 2);
    // The last line with the break before it.
    Type(box.PositionOfLine(2) - 2, "", 3);
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Bar@1"}));
    // Its text emptied, the line stays, and its mark with it.
    Type(box.PositionOfLine(1), "", 9);
    EXPECT_EQ(Spans(), (std::vector<std::string>{"@1"}));
    box.SetText("other");
    EXPECT_TRUE(marks.Marks().empty());
}

TEST_F(DiagnosticMarksTest, TakenAndGivenBackUnchanged) {
    box.SetText("a\r\nb := Foo;\r\n");
    marks.Show({{2, 6, Kind::Error, "Foo"}}, {7});
    const std::vector<DiagnosticMarks::Kept> taken = marks.Take();
    EXPECT_TRUE(marks.Marks().empty());
    EXPECT_TRUE(marks.Between(0, 100).empty());
    marks.Give(taken);
    ASSERT_NE(marks.WithOrder(7), nullptr);
    EXPECT_EQ(marks.WithOrder(7)->start, 8);
    EXPECT_EQ(marks.WithOrder(3), nullptr);
}

} // namespace
} // namespace qm
