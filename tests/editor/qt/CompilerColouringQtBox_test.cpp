// Colouring as the compiler reads a script, on the Qt box: its edits, typed, pasted and undone, are placed
// exactly.
#include "editor/CompilerColouring.h"
#include "editor/HeadlessTextBox.h"
#include "editor/qt/QtScriptView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

qm::Vocabulary ScriptVocabulary() {
    qm::Vocabulary v;
    v.SetDefaults();
    v.SetSTR_Funciones("Print");
    return v;
}

// The reference for the tests below: one colour for each byte of the text, read by a new
// CompilerColouring in a headless box. It takes the colours straight after ColourAll, without
// calling Continue.
std::vector<qm::Colour> Fresh(const std::string& text, const qm::Vocabulary& v) {
    qm::HeadlessTextBox box;
    box.SetText(text);
    qm::CompilerColouring c;
    c.ColourAll(box, v);
    return box.Colours();
}

} // namespace

TEST(CompilerColouringQtBox, LinesAndEditsAgreeWithTheHeadlessBox) {
    qm::QtScriptView qt;
    qm::HeadlessTextBox headless;
    // Holds an empty line and a lone CR at 8, the places where two ways of finding lines could
    // differ.
    const std::string text = "ab\r\n\r\ncd\ref\r\nlast";
    qt.SetText(text);
    headless.SetText(text);
    for (std::int32_t pos = 0; pos <= std::int32_t(text.size()); ++pos)
        EXPECT_EQ(qt.LineIndexOf(pos), headless.LineIndexOf(pos)) << pos;
    // Six goes past the last line, so the answer for a line that does not exist is compared as
    // well.
    for (std::int32_t line = 0; line < 6; ++line)
        EXPECT_EQ(qt.PositionOfLine(line), headless.PositionOfLine(line)) << line;

    qm::TextEdit seen;
    // LastEdit is read while Change is being raised, which is when a listener that recolours needs
    // it.
    auto listen = qt.Change.Connect([&] { seen = qt.LastEdit(); });
    qt.SetSelStart(4);
    qt.SetSelLength(4); // "\r\ncd"
    qt.SetSelText("XY\r\nZ");
    EXPECT_TRUE(seen.known);
    // Offsets count script bytes, with a line break as two: "\r\ncd" makes 4 removed and "XY\r\nZ"
    // makes 5 added.
    EXPECT_EQ(seen.start, 4);
    EXPECT_EQ(seen.added, 5);
    EXPECT_EQ(seen.removed, 4);
}

TEST(CompilerColouringQtBox, TypedPastedAndUndoneEditsColourAsAFreshReading) {
    const qm::Vocabulary v = ScriptVocabulary();
    qm::QtScriptView box;
    box.resize(500, 300);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.SetText("x := 1;\r\n// a \"quote\r\nif x\r\n  Print(\"s\");\r\nendif\r\n");
    qm::CompilerColouring colouring(3); // small slices: edits also land in unfinished runs
    colouring.ColourAll(box, v);
    // Connected after the first ColourAll, so from here on each change reaches the colouring
    // through OnEdit, as in the editor.
    auto recolour = box.Change.Connect([&] { colouring.OnEdit(box, v); });

    std::mt19937 rng(7);
    const char* typed[] = {"/*", "*/", "\"", "$\"{", "}", "\n", "if ", "//", "x"};
    for (int step = 0; step < 60; ++step) {
        const std::int32_t length = box.TextLength();
        // Any place will do, inside a comment, a string or a word, since an edit there can change
        // the colour of everything after it.
        const std::int32_t at = std::uniform_int_distribution<std::int32_t>(0, length)(rng);
        box.SetSelStart(at);
        switch (step % 3) {
        case 0:
            QTest::keyClicks(&box, QString::fromLatin1(typed[step % std::size(typed)]));
            break;
        case 1:
            box.SetSelText("\r\n/* x */ \"y\r\n");
            break;
        case 2:
            // Follows a typed and a pasted step, so the text it takes back had already been handed
            // to the colouring.
            box.Undo();
            break;
        }
        // Colouring is done in slices, so the colours can be compared only when no part is
        // pending.
        while (colouring.Pending())
            colouring.Continue(box, v, 2);
        ASSERT_EQ(box.ColorRange(0, box.TextLength()), Fresh(box.Text(), v)) << "step " << step;
    }
}
