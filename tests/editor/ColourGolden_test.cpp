// Real scripts opened in the editor control, checked against their expected colours in tests/data/golden.
#include "ColourReference.h"
#include "ColourTestSupport.h"
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qm::testing;

namespace {

const std::string GoldenDir = std::string(QM_TEST_DATA_DIR) + "/golden/";

class ColourGolden : public ::testing::TestWithParam<const char*> {};

} // namespace

// Each script sits beside its colours, script.styled; a mismatch leaves what the
// editor gave in script.styled.new for review (copy it over once it is right).
// The script goes through the editor control on headless children exactly as
// the main window opens a file: its text loaded, the caret put at the end, a
// refresh; the literal passes of the tests colour it beside, as a second opinion.
TEST_P(ColourGolden, OpeningTheScriptGivesItsExpectedColours) {
    const std::string script = GoldenDir + GetParam();
    const std::string expectedPath = script + ".styled";
    const std::string newPath = expectedPath + ".new";
    const std::vector<std::string> functions = ReadLines(GoldenDir + "functions.txt");
    ASSERT_EQ(functions.size(), 405u);
    const qm::Vocabulary v = DefaultVocabulary(functions);
    const std::string text = BoxTextOfFile(script);
    ASSERT_FALSE(text.empty()) << "cannot read " << script;

    qm::test::Editor editor;
    editor.syn.vocab().SetSTR_Funciones(Join(functions, ","));
    editor.syn.SetEnabled(true);
    editor.syn.SetText(text);
    editor.syn.SetPosition(editor.rtb.TextLength());
    editor.syn.Refresh();
    ASSERT_EQ(editor.rtb.Text(), text);

    qm::HeadlessTextBox literal;
    OpenDocument(literal, text, v, nullptr);
    EXPECT_EQ(editor.rtb.Colours(), literal.Colours())
        << "the editor and the literal passes differ on " << script;

    const std::string styled = Styled(editor.rtb, v) + "\n";
    if (styled != ReadFile(expectedPath)) {
        WriteFile(newPath, styled);
        FAIL() << script << " is coloured differently from " << expectedPath << "; what it got is in "
               << newPath;
    }
    std::filesystem::remove(newPath);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ColourGolden,
                         ::testing::Values("time.inc", "herd.src", "boat.src", "skills.inc"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });
