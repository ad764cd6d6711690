// Real scripts coloured as on opening them, checked against their expected colours in tests/data/golden.
#include "ColourReference.h"
#include "ColourTestSupport.h"

#include "editor/ColourEngine.h"
#include "editor/HeadlessTextBox.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qm::testing;

namespace {

const std::string GoldenDir = std::string(QM_TEST_DATA_DIR) + "/golden/";

class ColourGolden : public ::testing::TestWithParam<const char*> {};

} // namespace

// Each script sits beside its colours, script.styled; a mismatch leaves what the
// engine gave in script.styled.new for review (copy it over once it is right).
TEST_P(ColourGolden, OpeningTheScriptGivesItsExpectedColours) {
    const std::string script = GoldenDir + GetParam();
    const std::string expectedPath = script + ".styled";
    const std::string newPath = expectedPath + ".new";
    const std::vector<std::string> functions = ReadLines(GoldenDir + "functions.txt");
    ASSERT_EQ(functions.size(), 405u);
    const qm::Vocabulary v = DefaultVocabulary(functions);
    const std::string text = ToCrLf(ReadFile(script));
    ASSERT_FALSE(text.empty()) << "cannot read " << script;

    qm::HeadlessTextBox box, literal;
    qm::ColourEngine engine;
    OpenDocument(box, text, v, &engine);
    OpenDocument(literal, text, v, nullptr);
    EXPECT_EQ(box.Colours(), literal.Colours()) << "the engine and the literal passes differ on " << script;

    const std::string styled = Styled(box, v) + "\n";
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
