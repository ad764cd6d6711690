// Reading "Functions.lst" and the two texts the editor takes from it.
#include "settings/Catalogue.h"

#include "editor/Vocabulary.h"

#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;
}

// Follows the catalogue from file bytes to lines and back, and from lines to the joined names and
// signatures. The line list ends in one empty element, which the reader adds and the writer turns
// into the final line break. The other tests cover the order that places a new entry, and the
// splitting and rebuilding of a single entry.
TEST(Catalogue, LinesEndAtCrLfLoneCrOrLoneLfAndEndWithOneEmptyElement) {
    // In the sixth case LF ends "A(", the lone CR after it ends an empty line, the next CR ends
    // "B(", and the closing CR LF ends another empty line before the final element.
    const std::pair<std::string, Lines> cases[] = {
        {"", {""}},
        {"A(\r\n", {"A(", ""}},
        {"A(\r\nB(x as Integer)", {"A(", "B(x as Integer)", ""}},
        {"A(\rB(\r\n\r\nC", {"A(", "B(", "", "C", ""}},
        {"A(\nB(\r\n", {"A(", "B(", ""}}, // a file written on Linux
        {"A(\n\rB(\r\r\n", {"A(", "", "B(", "", ""}},
        {"\xE9t\xE9(\r\n", {"\xE9t\xE9(", ""}}, // Windows-1252, byte for byte
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(qm::ReadCatalogueLines(bytes), lines) << bytes;
}

TEST(Catalogue, TextsPairNamesWithSignaturesInFileOrder) {
    const Lines lines = {"",        "MoveObjectTo(who as Character Reference,x as Integer)",
                         "",        "PlaySoundAt(sound as Integer)",
                         "NoArgs(", "Bare",
                         ""};
    // Empty lines must leave no stray separators. Signatures are joined by semicolons because
    // their arguments already hold commas.
    const qm::CatalogueTexts t = qm::BuildCatalogueTexts(lines);
    EXPECT_EQ(t.names, "MoveObjectTo,PlaySoundAt,NoArgs,Bare");
    EXPECT_EQ(
        t.signatures,
        "MoveObjectTo(who as Character Reference,x as Integer);PlaySoundAt(sound as Integer);NoArgs(;Bare");
    const qm::CatalogueTexts none = qm::BuildCatalogueTexts({""});
    EXPECT_EQ(none.names, "");
    EXPECT_EQ(none.signatures, "");
}

// Whatever the file holds, the n-th name and the n-th signature the editor
// gets belong to the same function: an entry that would split into more is
// left out of both, and every other function keeps its own tip.
TEST(Catalogue, EntriesHoldingSeparatorsKeepNamesAndSignaturesPaired) {
    const std::vector<std::string> lines = {"Alpha(x as Integer)",
                                            "Bad;Name(y as String)",
                                            "Comma,Name(",
                                            "Delta(a;b as Integer)",
                                            "Echo(p as Integer,q as String)",
                                            "Zulu(",
                                            ""};
    const qm::CatalogueTexts t = qm::BuildCatalogueTexts(lines);
    qm::Vocabulary v;
    v.SetSTR_Funciones(t.names);
    v.SetSTR_FunctionsSyntax(t.signatures);
    ASSERT_EQ(v.FunctionList, (std::vector<std::string>{"Alpha", "Echo", "Zulu"}));
    ASSERT_EQ(v.SyntaxList.size(), v.FunctionList.size());
    for (std::size_t i = 0; i < v.FunctionList.size(); ++i)
        EXPECT_EQ(qm::FunctionNameOf(v.SyntaxList[i]), v.FunctionList[i]) << i;
    EXPECT_TRUE(qm::HoldsCatalogueSeparator("a;b"));
    EXPECT_TRUE(qm::HoldsCatalogueSeparator("a(b"));
    EXPECT_TRUE(qm::HoldsCatalogueSeparator("a,b"));
    EXPECT_FALSE(qm::HoldsCatalogueSeparator("who as Character Reference"));
}

TEST(Catalogue, SavedBytesEndEveryLineWithCrLfAndNothingAfterTheLast) {
    EXPECT_EQ(qm::WriteCatalogueLines({"A(", "B(x as Integer)", ""}), "A(\r\nB(x as Integer)\r\n");
    EXPECT_EQ(qm::WriteCatalogueLines({""}), "");
    const std::string noEnd = "A(\r\nB(x as Integer)";
    EXPECT_EQ(qm::WriteCatalogueLines(qm::ReadCatalogueLines(noEnd)), noEnd + "\r\n");
}

TEST(Catalogue, SortsWithoutRegardToCaseAndBreaksTiesByTheBytes) {
    const std::vector<std::string> sorted = {
        "_Hidden(",                 // '_' (95) is below the letters, folded or not
        "ABC(",     "Abc(", "abc(", // equal without case: by the bytes
        "abcd(",    "Abd(", "B(",
        "\xC9tat(", // beyond ASCII: by the byte, after every ASCII letter
        "\xE9tat(",
    };
    // All 81 ordered pairs are compared, so an entry must also not be less than itself. With '_'
    // at 95, between 'Z' (90) and 'a' (97), its first place requires folding to lower case.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = 0; j < sorted.size(); ++j)
            EXPECT_EQ(qm::CatalogueLess(sorted[i], sorted[j]), i < j) << sorted[i] << " / " << sorted[j];
    std::vector<std::string> list = {"A(", "C("};
    // Ignoring case puts "b(" between the two; by bytes 'b' (98) would follow 'C' (67) and give 2.
    EXPECT_EQ(qm::CatalogueInsertIndex(list, "b("), 1u);
    EXPECT_EQ(qm::CatalogueInsertIndex(list, "A("), 1u); // after its equal
    EXPECT_EQ(qm::CatalogueInsertIndex(list, "0("), 0u);
}

TEST(Catalogue, SignaturesSplitAndBuildAsTheDialogUsesThem) {
    struct Case {
        const char* entry;
        const char* name;
        Lines args;
    };
    // Arguments are cut at commas alone, so a blank after a comma stays in the piece, as in "
    // amount := 1".
    const Case cases[] = {
        {"MoveObjectTo(who as Character Reference,x as Integer)",
         "MoveObjectTo",
         {"who as Character Reference", "x as Integer"}},
        {"PlaySoundAt(sound as Integer)", "PlaySoundAt", {"sound as Integer"}},
        {"NoArgs(", "NoArgs", {}},
        {"Bare", "Bare", {}},
        {"Odd(a(b),c)",
         "Odd",
         {""}}, // up to a second "(": "a", which as the last piece loses its last character
        {"Imported(x, amount := 1)", "Imported", {"x", " amount := 1"}},
    };
    for (const Case& c : cases) {
        const qm::Signature s = qm::SplitSignature(c.entry);
        EXPECT_EQ(s.name, c.name) << c.entry;
        EXPECT_EQ(s.args, c.args) << c.entry;
    }
    EXPECT_EQ(qm::BuildSignature("Move", {"x as Integer"}), "Move(x as Integer)");
    EXPECT_EQ(qm::BuildSignature("F", {"a as Integer", "b as String"}), "F(a as Integer,b as String)");
    // The parenthesis stays open without arguments, so "NoArgs(" survives a split and rebuild,
    // while "Bare", which splits to the same empty list, would come back as "Bare(".
    EXPECT_EQ(qm::BuildSignature("NoArgs", {}), "NoArgs(");
}
